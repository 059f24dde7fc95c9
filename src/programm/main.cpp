#include "Titel/Willkommen.h"
#include "programm/Fenster.h"

int main(int argc, char** argv) {
    TAnwendung anwendung(argc, argv);
    TFenster fenster;
    fenster.Willkommen().show();
    return TAnwendung::exec();
}
