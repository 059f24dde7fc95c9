#pragma once
// What every test of the core needs: the game's application set-up without windows, a clean
// slot or planet set as a test needs it, and an event loop run as the game runs it.
#include "Grundlagen/Anwendung.h"
#include "RaumschiffThreads/Planeten.h"
#include "Spieltabelle/Spieler.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>
#include <algorithm>
#include <functional>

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

// QTEST_MAIN with the game's application set-up and no windows. Settings go to a folder of the
// test's own, never to the user's.
#define VORLANTH_KERNTEST_MAIN(Klasse)                                                             \
    int main(int argc, char** argv) {                                                              \
        QTemporaryDir einstellungsordner;                                                          \
        qputenv("XDG_CONFIG_HOME", einstellungsordner.path().toLocal8Bit());                       \
        QGuiApplication anwendung(argc, argv);                                                     \
        RichteAnwendungEin();                                                                      \
        anwendung.setAttribute(Qt::AA_Use96Dpi, true);                                             \
        Klasse test;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
