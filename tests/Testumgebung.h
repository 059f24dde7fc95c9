#pragma once
// What every widget test needs: the application object the game uses (title, resources, error
// catching), the five windows, and a clean game state.
#include "Computerspieler/Computerspieler.h"
#include "Fensterbau/Fehlerbox.h"
#include "Grundlagen/Bilder.h"
#include "Grundlagen/Uhr.h"
#include "Grundlagen/Zufall.h"
#include "Hauptprogramm/Fenster.h"
#include "RaumschiffThreads/Planeten.h"
#include "Spieltabelle/Spieler.h"
#include "Universum/F_Universum.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>
#include <algorithm>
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

// Slot i in play with its default name and colour, its station at (x, y).
inline TSpieler& meldeAn(int i, int x, int y) {
    TSpieler& s = Spieler[std::size_t(i)];
    s.Name = QString::fromUtf16(Slotvorgaben[std::size_t(i)].name);
    s.Farbe = Slotvorgaben[std::size_t(i)].farbe;
    s.aktiv = true;
    s.X = x;
    s.Y = y;
    ++Spieleranzahl;
    return s;
}

// Planet p of the given radius and its usual mass; the count grows to include it.
inline void setzePlanet(int p, double x, double y, int radius, int bild = 0) {
    Planeten[std::size_t(p)] = TPlanet{x, y, radius * radius * radius * 0.05, radius, bild};
    Planetenanzahl = std::max(Planetenanzahl, p);
}

// Runs the event loop as the game does, until bis() holds or ms have passed; false on the
// timeout. Not QTest::qWait, which sleeps 10 ms between its rounds and so holds back every
// worker that waits on the user-interface thread.
inline bool LaufeSchleife(int ms, const std::function<bool()>& bis = {}) {
    QEventLoop schleife;
    QElapsedTimer uhr;
    uhr.start();
    QTimer pruefung;
    bool erfuellt = false;
    QObject::connect(&pruefung, &QTimer::timeout, &schleife, [&] {
        if (bis && bis()) erfuellt = true;
        if (erfuellt || uhr.elapsed() >= ms) schleife.quit();
    });
    pruefung.start(1);
    schleife.exec();
    return erfuellt;
}

// QTEST_MAIN with the game's own application class. Settings go to a folder of the test's
// own, never to the user's.
// Whether text, laid out on one line left to right in schrift as the game's lists and status
// bar lay it out, shows its parts in their order: each character, or each name set apart
// between U+2068 and U+2069 as a whole, begins where the part before it ends or further right.
inline bool StehtInReihe(const QString& text, const QFont& schrift) {
    QTextLayout satz(text, schrift);
    QTextOption richtung;
    richtung.setTextDirection(Qt::LeftToRight);
    satz.setTextOption(richtung);
    satz.beginLayout();
    QTextLine zeile = satz.createLine();
    zeile.setLineWidth(100000);
    satz.endLayout();
    qreal davor = -1;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype ende = i + (text[i].isHighSurrogate() ? 2 : 1);
        if (text[i] == QChar(0x2068)) {
            const qsizetype pop = text.indexOf(QChar(0x2069), i);
            ende = pop < 0 ? text.size() : pop + 1;
        }
        qreal links = 1e9, rechts = -1e9;
        for (qsizetype k = i; k <= ende; ++k) {
            const qreal x = zeile.cursorToX(int(k));
            links = std::min(links, x);
            rechts = std::max(rechts, x);
        }
        if (links < davor - 0.5) return false;
        davor = rechts;
        i = ende;
    }
    return true;
}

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
