#include "Hauptprogramm/Befehlszeile.h"
#include "Hauptprogramm/Fenster.h"
#include "Titel/Willkommen.h"

#include <iostream>

int main(int argc, char** argv) {
    // Read before the application object, so that --help needs no display.
    switch (LiesBefehlszeile({argv + (argc > 0 ? 1 : 0), argv + argc})) {
    case TAufruf::Hilfe:
        std::cout << GibHilfetext();
        return 0;
    case TAufruf::Version:
        std::cout << GibVersionstext();
        return 0;
    case TAufruf::Spiel:
        break;
    }
    TAnwendung anwendung(argc, argv);
    // The application object has taken Qt's own options out of argv; the rest is no option.
    if (const auto fehler = PruefeUebrigeArgumente({argv + (argc > 0 ? 1 : 0), argv + argc})) {
        std::cerr << *fehler;
        return 2;
    }
    TFenster fenster;
    fenster.Willkommen().show();
    return TAnwendung::exec();
}
