#pragma once
// What every widget test needs: the application object the game uses (title, resources, error
// catching), the five windows, and a clean game state; the core's helpers besides.
#include "Computerspieler/Computerspieler.h"
#include "Fensterbau/Fehlerbox.h"
#include "Grundlagen/Bilder.h"
#include "Grundlagen/Uhr.h"
#include "Grundlagen/Zufall.h"
#include "Hauptprogramm/Fenster.h"
#include "Kernumgebung.h"
#include "Universum/F_Universum.h"

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

class TWillkommen;
class TSpielernamen;
class TAuswertung;
class Tf_info;

// The windows of the game a Spielumgebung made, while it lives; null otherwise.
inline TWillkommen* Willkommen = nullptr;
inline TSpielernamen* Spielernamen = nullptr;
inline TF_Universum* F_Universum = nullptr;
inline TAuswertung* Auswertung = nullptr;
inline Tf_info* f_info = nullptr;

// Fresh windows and game state for one test; error boxes are recorded instead of shown.
struct Spielumgebung {
    QStringList fehler;
    // The window each box would have belonged to.
    QList<QPointer<QWidget>> fehlerbesitzer;
    std::unique_ptr<TFenster> fenster;

    Spielumgebung() {
        SpielerZuruecksetzen();
        PlanetenZuruecksetzen();
        Spielerarten.fill(TSpielerart::Mensch);
        Zufallskeim = 0;
        Uhr::SetzeTestzeit(-1);
        Fehlermeldung = [this](QWidget* besitzer, const QString& text) {
            fehler << text + '.';
            fehlerbesitzer << besitzer;
        };
        fenster = std::make_unique<TFenster>();
        Willkommen = &fenster->Willkommen();
        Spielernamen = &fenster->Spielernamen();
        F_Universum = &fenster->Universum();
        Auswertung = &fenster->Auswertung();
        f_info = &fenster->Info();
    }
    ~Spielumgebung() {
        fenster.reset();
        Willkommen = nullptr;
        Spielernamen = nullptr;
        F_Universum = nullptr;
        Auswertung = nullptr;
        f_info = nullptr;
        Uhr::SetzeTestzeit(-1);
    }
};

inline TZeichenflaeche& flaeche() {
    return F_Universum->Flaeche();
}

// QTEST_MAIN with the game's own application class. Settings go to a folder of the test's
// own, never to the user's.
#define VORLANTH_TEST_MAIN(Klasse)                                                                 \
    int main(int argc, char** argv) {                                                              \
        QTemporaryDir einstellungsordner;                                                          \
        qputenv("XDG_CONFIG_HOME", einstellungsordner.path().toLocal8Bit());                       \
        TAnwendung anwendung(argc, argv);                                                          \
        anwendung.setAttribute(Qt::AA_Use96Dpi, true);                                             \
        Klasse test;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
