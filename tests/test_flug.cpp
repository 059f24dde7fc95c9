// A projectile's steps, run directly on a fixed clock reading: scoring and the
// hit messages, planet contact and Trefferplanet, leaving the field, extreme speeds, and the
// strokes on the surface.
#include "RaumschiffThreads/Raumschiff.h"
#include "RaumschiffThreads/Truemmer.h"
#include "Testumgebung.h"
#include "Titel/Willkommen.h"
#include "Universum/F_Universum.h"

#include <bit>
#include <memory>

namespace {

// The pictures vary with the index, as in a real round.
void setzePlanetMitBild(int p, double x, double y, int radius) {
    setzePlanet(p, x, y, radius, p % 5);
}

void weisserGrund() {
    flaeche().SetzePinselfarbe(Farbe::Weiss);
    flaeche().FuelleBisRand(0, 0, Farbe::Fuchsia);
    flaeche().SetzePinselfarbe(Farbe::Schwarz);
}

// A flight set up as its thread body would (without starting the thread), launched one clock
// tick before the pinned test clock, so that its steps are carried out.
constexpr double Testzeit = 46000.5;
std::unique_ptr<TRaumschiff> flug(int schuetze, double x0, double y0, double v0, double phi0) {
    auto r = std::make_unique<TRaumschiff>(
        F_Universum->Runde(), &F_Universum->Runde(), F_Universum->Verteiler(),
        F_Universum->Flaeche(), schuetze, v0, x0, y0, phi0, Spieler[std::size_t(schuetze)].Farbe);
    r->Vorbereiten();
    r->Startzeit = Testzeit - 1.0 / 86400;
    return r;
}

// The clouds that destructions started: they have not run (no event loop ran).
std::vector<TTruemmer*> wolken() {
    std::vector<TTruemmer*> v;
    for (QThread* t : F_Universum->Verteiler().Threads())
        if (auto* w = qobject_cast<TTruemmer*>(t)) v.push_back(w);
    return v;
}

// A station far from every shot: the shooter's own, or a bystander.
const QPoint weit(700, 500);

struct Umgebung : Spielumgebung {
    Umgebung() {
        flaeche().SetzeGroesse(QSize(800, 600));
        Uhr::SetzeTestzeit(Testzeit);
    }
};

} // namespace

class TestFlug : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startwerte() {
        Umgebung umgebung;
        meldeAn(1, 300, 400);
        auto r = flug(1, 307.5, 392.5, 2, 90);
        QCOMPARE(r->x, 307.5);
        QCOMPARE(r->y, 392.5);
        QCOMPARE(r->xAlt, std::int64_t(308)); // half to even
        QCOMPARE(r->yAlt, std::int64_t(392));
        QCOMPARE(r->xVorher, r->xAlt);
        QCOMPARE(r->yVorher, r->yAlt);
        QVERIFY(std::abs(r->vx) < 1e-15);
        QCOMPARE(r->vy, -2.0);
        QVERIFY(r->imFlug);
    }

    // Within the launch's clock reading nothing moves and nothing is drawn.
    void innerhalbDerStartzeitNichts() {
        Umgebung umgebung;
        meldeAn(1, 100, 100);
        auto r = flug(1, 200, 200, 3, 0);
        r->Startzeit = Testzeit;
        const QImage vorher = flaeche().Bild().copy();
        for (int k = 0; k < 5; ++k) r->Schritt();
        QCOMPARE(r->x, 200.0);
        QCOMPARE(flaeche().Bild(), vorher);
        Uhr::SetzeTestzeit(Testzeit + 1.0 / 86400);
        r->Schritt();
        QCOMPARE(r->x, 203.0);
        // From then on the clock is not read: set back to the launch reading, it stops nothing.
        Uhr::SetzeTestzeit(Testzeit);
        r->Schritt();
        QCOMPARE(r->x, 206.0);
    }

    // Head in the shooter's colour, 3 px; behind it the grey trail, 1 px; the old head
    // blacked out.
    void striche() {
        Umgebung umgebung;
        meldeAn(1, 50, 50);
        weisserGrund();
        auto r = flug(1, 100, 100, 10, 0);
        r->Schritt();
        QCOMPARE(r->x, 110.0);
        QCOMPARE(flaeche().Pixel(105, 100), Farbe::Rot);
        QCOMPARE(flaeche().Pixel(105, 101), Farbe::Rot);
        QCOMPARE(flaeche().Pixel(105, 102), Farbe::Weiss);
        r->Schritt();
        QCOMPARE(r->x, 120.0);
        QCOMPARE(r->xVorher, std::int64_t(100));
        QCOMPARE(r->xAlt, std::int64_t(110));
        QCOMPARE(flaeche().Pixel(105, 100), Farbe::Spurgrau); // trail
        QCOMPARE(flaeche().Pixel(105, 101), Farbe::Schwarz);  // old head blacked out
        QCOMPARE(flaeche().Pixel(105, 99), Farbe::Schwarz);
        QCOMPARE(flaeche().Pixel(109, 100), Farbe::Spurgrau); // up to the head, exclusive
        QCOMPARE(flaeche().Pixel(115, 100), Farbe::Rot);      // new head
        QCOMPARE(flaeche().Pixel(115, 101), Farbe::Rot);
        QCOMPARE(flaeche().Stiftbreite(), 1);
        QCOMPARE(flaeche().Stiftmodus(), TZeichenflaeche::Modus::Kopieren);
    }

    // Every step sets the pen mode itself: a preview left XOR behind changes nothing.
    void stiftmodusKopieren() {
        Umgebung umgebung;
        meldeAn(2, 50, 50);
        auto r = flug(2, 100, 100, 10, 0);
        flaeche().SetzeStiftmodus(TZeichenflaeche::Modus::Xor);
        r->Schritt();
        r->Schritt();
        QCOMPARE(flaeche().Pixel(115, 100), Farbe::Lime);
    }

    // The hit message as the status bar shows it: a name written right to left stands apart,
    // and the words and points around it read in their order.
    void trefferwertung_data() {
        QTest::addColumn<QString>("schuetze");
        QTest::addColumn<QString>("opfer");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("lateinisch")
            << "Spieler grün"
            << "Spieler rot"
            << "Spieler rot wurde von Spieler grün getroffen. (20 Punkte für Spieler grün)";
        QTest::newRow("opfer hebräisch")
            << "Anna"
            << "שלום"
            << "\u2068שלום\u2069 wurde von Anna getroffen. (20 Punkte für Anna)";
        QTest::newRow("schütze arabisch")
            << "سلام 7"
            << "Bo"
            << "Bo wurde von \u2068سلام 7\u2069 getroffen. (20 Punkte für \u2068سلام 7\u2069)";
        QTest::newRow("selbst") << "שלום"
                                << "שלום"
                                << "\u2068שלום\u2069 wurde von \u2068שלום\u2069 getroffen. (17 "
                                   "Strafpunkte für \u2068שלום\u2069)";
    }
    void trefferwertung() {
        QFETCH(QString, schuetze);
        QFETCH(QString, opfer);
        QFETCH(QString, meldung);
        const bool selbst = schuetze == opfer;
        const TTrefferwertung w = Trefferwertung(2, schuetze, selbst ? 2 : 1, opfer);
        QCOMPARE(w.Meldung, meldung);
        QCOMPARE(w.Punkte, selbst ? -17 : 20);
        QVERIFY(StehtInReihe(w.Meldung, QFont()));
    }

    void treffer_data() {
        QTest::addColumn<int>("schuetze");
        QTest::addColumn<QList<int>>("stationen");
        QTest::addColumn<QList<QPoint>>("orte");
        QTest::addColumn<QPointF>("ort");
        QTest::addColumn<int>("punkte");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Gegner")
            << 2 << QList<int>{1, 2} << QList<QPoint>{{200, 200}, weit} << QPointF(201, 200) << 20
            << QStringLiteral("Spieler rot wurde von Spieler grün getroffen. (20 Punkte für "
                              "Spieler grün)");
        QTest::newRow("eigene Station")
            << 2 << QList<int>{2} << QList<QPoint>{{200, 200}} << QPointF(201, 200) << -17
            << QStringLiteral("Spieler grün wurde von Spieler grün getroffen. (17 Strafpunkte "
                              "für Spieler grün)");
        QTest::newRow("zwei Stationen in einem Schritt")
            << 3 << QList<int>{1, 2, 3} << QList<QPoint>{{200, 200}, {203, 200}, weit}
            << QPointF(201.5, 200) << 40
            << QStringLiteral("Spieler grün wurde von Spieler gelb getroffen. (20 Punkte für "
                              "Spieler gelb)");
        QTest::newRow("Gegner und eigene in einem Schritt")
            << 2 << QList<int>{1, 2} << QList<QPoint>{{200, 200}, {203, 200}} << QPointF(201.5, 200)
            << 3
            << QStringLiteral("Spieler grün wurde von Spieler grün getroffen. (17 Strafpunkte "
                              "für Spieler grün)");
        QTest::newRow("weiss")
            << 5 << QList<int>{4, 5} << QList<QPoint>{{200, 200}, weit} << QPointF(201, 200) << 20
            << QStringLiteral("Spieler blau wurde von Spieler weiß getroffen. (20 Punkte für "
                              "Spieler weiß)");
    }
    void treffer() {
        QFETCH(int, schuetze);
        QFETCH(QList<int>, stationen);
        QFETCH(QList<QPoint>, orte);
        QFETCH(QPointF, ort);
        QFETCH(int, punkte);
        QFETCH(QString, meldung);
        Umgebung umgebung;
        for (qsizetype k = 0; k < stationen.size(); ++k)
            meldeAn(stationen[k], orte[k].x(), orte[k].y());
        // The turn is with a station that is not hit, so no fire action runs.
        aktuellerSpieler = 1;
        while (aktuellerSpieler < MaxSpieler && stationen.contains(aktuellerSpieler) &&
               orte[stationen.indexOf(aktuellerSpieler)] != weit)
            ++aktuellerSpieler;
        const int vorher = Spieleranzahl;
        auto r = flug(schuetze, ort.x(), ort.y(), 1, 0);
        r->Schritt();
        QCOMPARE(Spieler[std::size_t(schuetze)].Punkte, punkte);
        QCOMPARE(F_Universum->Statustext(1), meldung);
        QVERIFY(!r->imFlug);
        QCOMPARE(r->x, ort.x()); // no move after a hit
        int getroffen = 0;
        for (qsizetype k = 0; k < stationen.size(); ++k)
            if (orte[k] != weit) {
                QVERIFY(!Spieler[std::size_t(stationen[k])].aktiv);
                ++getroffen;
            }
        QCOMPARE(Spieleranzahl, vorher - getroffen);
        // Each destroyed station has its own cloud in its own colour, from the same velocity.
        const auto w = wolken();
        QCOMPARE(int(w.size()), getroffen);
        for (qsizetype k = 0, n = 0; k < stationen.size(); ++k) {
            if (orte[k] == weit) continue;
            QCOMPARE(w[std::size_t(n)]->Farbe, Spieler[std::size_t(stationen[k])].Farbe);
            QCOMPARE(w[std::size_t(n)]->x0, double(orte[k].x()));
            QCOMPARE(w[std::size_t(n)]->vx, r->vx);
            ++n;
        }
        F_Universum->tim_auswertung->stop();
    }

    // Planet and station in one step: the head is blacked out 5 px wide for the planet and
    // 3 px for the station, Trefferplanet is set, the station is scored and destroyed.
    void planetUndStationInEinemSchritt() {
        Umgebung umgebung;
        meldeAn(1, 210, 205);
        meldeAn(2, 600, 500);
        setzePlanetMitBild(1, 200, 214, 10);
        weisserGrund();
        aktuellerSpieler = 2;
        auto r = flug(2, 200, 205, 1, 0);
        r->xAlt = 180; // the last move came from (180, 205)
        r->Schritt();
        QCOMPARE(Trefferplanet, 1);
        QVERIFY(!r->imFlug);
        QVERIFY(!Spieler[1].aktiv);
        QCOMPARE(Spieler[2].Punkte, 20);
        QCOMPARE(flaeche().Pixel(185, 205), Farbe::Schwarz);
        QCOMPARE(flaeche().Pixel(185, 207), Farbe::Schwarz); // 5 px wide
        QCOMPARE(flaeche().Pixel(185, 208), Farbe::Weiss);
        F_Universum->tim_auswertung->stop();
    }

    // Overlapping planets: the later one in index order is kept and repainted at the end.
    void ueberlappendePlaneten() {
        Umgebung umgebung;
        meldeAn(1, 50, 50);
        setzePlanetMitBild(1, 300, 300, 20);
        setzePlanetMitBild(2, 310, 300, 20);
        auto r = flug(1, 305, 300, 1, 0);
        r->Schritt();
        QCOMPARE(Trefferplanet, 2);
        QVERIFY(!r->imFlug);
    }

    // Two flights strike planets 3 and 5, the second before the first one's end handler: the
    // first handler repaints planet 5, the second repaints nothing.
    void trefferplanetGeteilt() {
        Umgebung umgebung;
        meldeAn(1, 50, 50);
        setzePlanetMitBild(1, 700, 100, 10);
        setzePlanetMitBild(2, 700, 200, 10);
        setzePlanetMitBild(3, 200, 300, 20);
        setzePlanetMitBild(4, 700, 300, 10);
        setzePlanetMitBild(5, 500, 300, 20);
        weisserGrund();
        auto a = flug(1, 200, 310, 1, 0);
        auto b = flug(1, 500, 310, 1, 0);
        a->Schritt();
        QCOMPARE(Trefferplanet, 3);
        b->Schritt();
        QCOMPARE(Trefferplanet, 5);
        F_Universum->Runde().RaumschiffEnde();
        QCOMPARE(Trefferplanet, 0);
        const QImage& bild5 = Planetenbild(Planeten[5].Bild);
        QCOMPARE(flaeche().Pixel(500, 300), ausQRgb(bild5.pixel(62, 62)));
        QCOMPARE(flaeche().Pixel(200, 300), Farbe::Weiss); // planet 3 not repainted
        const QImage vorher = flaeche().Bild().copy();
        F_Universum->Runde().RaumschiffEnde();
        QCOMPARE(flaeche().Bild(), vorher);
    }

    void feldVerlassen_data() {
        QTest::addColumn<QPointF>("ort");
        QTest::addColumn<bool>("imFlug");
        QTest::newRow("genau 1e9 vom Planeten: noch im Feld") << QPointF(31600, 1200) << true;
        QTest::newRow("darueber") << QPointF(31600, 1201) << false;
        QTest::newRow("neben Planet 2, zu weit von Planet 1") << QPointF(40030, 0) << false;
    }
    void feldVerlassen() {
        QFETCH(QPointF, ort);
        QFETCH(bool, imFlug);
        Umgebung umgebung;
        meldeAn(1, 50, 50);
        setzePlanetMitBild(1, 0, 0, 10);
        setzePlanetMitBild(2, 40000, 0, 10);
        weisserGrund();
        // The last head, as the previous step left it: it stays in the shooter's colour.
        flaeche().SetzeStiftfarbe(Farbe::Rot);
        flaeche().SetzeStiftbreite(3);
        flaeche().moveTo(100, 100);
        flaeche().lineTo(110, 100);
        const QImage vorher = flaeche().Bild().copy();
        auto r = flug(1, ort.x(), ort.y(), 0, 0);
        r->Schritt();
        QCOMPARE(r->imFlug, imFlug);
        if (!imFlug) QCOMPARE(flaeche().Bild(), vorher); // no stroke at all
    }

    // 1e300: out of the field in one move; that stroke is not drawn, the next step ends the
    // flight (r2 is too large to be represented), without an error.
    void extremeGeschwindigkeit() {
        Umgebung umgebung;
        meldeAn(1, 100, 100);
        setzePlanetMitBild(1, 400, 300, 20);
        weisserGrund();
        auto r = flug(1, 110, 100, 1e300, 0);
        r->Schritt();
        QVERIFY(r->imFlug);
        QCOMPARE(r->x, 1e300 + 110);
        QCOMPARE(flaeche().Pixel(112, 100), Farbe::Weiss);   // the head is not drawn
        QCOMPARE(flaeche().Pixel(111, 101), Farbe::Schwarz); // the old one is blacked out
        const QImage vorher = flaeche().Bild().copy();
        r->Schritt();
        QVERIFY(!r->imFlug);
        QCOMPARE(flaeche().Bild(), vorher);
        QCOMPARE(Trefferplanet, 0);
    }

    // Beyond the 32-bit range without any planet to end the flight: strokes are left out,
    // the pixel fields keep their 64-bit values, nothing wraps around onto the screen.
    void jenseits32BitOhnePlaneten() {
        Umgebung umgebung;
        meldeAn(1, 100, 100);
        weisserGrund();
        const QImage vorher = flaeche().Bild().copy();
        auto r = flug(1, 5e9, 100, 3e9, 0);
        for (int k = 0; k < 3; ++k) r->Schritt();
        QVERIFY(r->imFlug);
        QCOMPARE(r->xAlt, std::int64_t(11'000'000'000));
        QCOMPARE(flaeche().Bild(), vorher);
    }

    // An active Abbruch changes nothing in a step: the flight ends after it, in its thread.
    void schrittZaehltNichtMit() {
        Umgebung umgebung;
        meldeAn(1, 100, 100);
        auto r = flug(1, 200, 200, 1, 0);
        Abbruch = true;
        r->Schritt();
        QVERIFY(r->imFlug);
        QCOMPARE(RaketenImOrbit, 0);
    }

    // Recorded flights through planets and stations: the flight's steps and the plain step on
    // a copy of the tables taken at the launch agree bit for bit in every step, and end the
    // same way. A computer player plans on such copies.
    void wieFlugschritt_data() {
        QTest::addColumn<QList<QPoint>>("planeten");
        QTest::addColumn<QList<int>>("radien");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<double>("v0");
        QTest::addColumn<double>("phi0");
        QTest::addColumn<QString>("ende");
        QTest::newRow("Umlauf bis zum Aufschlag") << QList<QPoint>{{400, 300}} << QList<int>{30}
                                                  << QPointF(400, 200) << 2.4 << 0.0 << "Planet";
        QTest::newRow("zwei Planeten, dann eine Station")
            << QList<QPoint>{{300, 250}, {520, 420}} << QList<int>{22, 15} << QPointF(110, 300)
            << 5.7 << 28.5 << "Station";
        QTest::newRow("aus dem Feld") << QList<QPoint>{{400, 300}} << QList<int>{12}
                                      << QPointF(420, 300) << 9.0 << 30.0 << "Feld";
    }
    void wieFlugschritt() {
        QFETCH(QList<QPoint>, planeten);
        QFETCH(QList<int>, radien);
        QFETCH(QPointF, start);
        QFETCH(double, v0);
        QFETCH(double, phi0);
        QFETCH(QString, ende);
        Umgebung umgebung;
        meldeAn(1, 100, 300);
        meldeAn(2, 700, 300);
        meldeAn(3, 640, 90);
        aktuellerSpieler = 1; // the shooter's own turn: no fire action runs on a hit
        for (qsizetype k = 0; k < planeten.size(); ++k)
            setzePlanet(int(k + 1), planeten[k].x(), planeten[k].y(), radien[k]);
        const TPlanetentafel tafel = Planeten;
        const int anzahl = Planetenanzahl;
        const TStationstafel stationen = StationenImSpiel();
        auto r = flug(1, start.x(), start.y(), v0, phi0);
        TFlugpunkt p = Abschuss(start.x(), start.y(), v0, phi0);
        TSchrittbefund b;
        int schritte = 0;
        auto gleich = [](double a, double c) {
            return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(c);
        };
        do {
            r->Schritt();
            b = Flugschritt(tafel, anzahl, stationen, p);
            ++schritte;
            QVERIFY2(gleich(r->x, p.x) && gleich(r->y, p.y) && gleich(r->vx, p.vx) &&
                         gleich(r->vy, p.vy) && r->xAlt == p.xAlt && r->yAlt == p.yAlt,
                     qPrintable(QStringLiteral("Schritt %1").arg(schritte)));
            QCOMPARE(r->imFlug, b.imFlug());
        } while (b.imFlug() && schritte < 20000);
        const QString gefunden = b.Treffer               ? QStringLiteral("Station")
                                 : b.Planeten.Kontakt    ? QStringLiteral("Planet")
                                 : b.Planeten.Ausserhalb ? QStringLiteral("Feld")
                                                         : QStringLiteral("fliegt");
        QCOMPARE(gefunden, ende);
        QVERIFY2(schritte > 30, qPrintable(QString::number(schritte)));
    }
};

VORLANTH_TEST_MAIN(TestFlug)
#include "test_flug.moc"
