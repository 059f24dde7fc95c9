#include "../Titel/Willkommen.h"
#include "Fenster.h"

int main(int argc, char** argv) {
    TAnwendung anwendung(argc, argv);
    Fenster fenster;
    Willkommen->show();
    return TAnwendung::exec();
}
