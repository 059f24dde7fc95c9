// The battlefield's picture: stars, planets and stations at their pixels, and the status bar.
#include "Testumgebung.h"
#include "Titel/Willkommen.h"
#include "Universum/F_Universum.h"
#include "Universum/Statuszeile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// phiGezeichnet is the angle of the barrel now on the surface, phi0 the one wanted. Setting both
// to phi makes the station count as already drawn, so a later change of phi0 is what shows up as a
// turn.
void meldeAnMitWinkel(int i, int x, int y, double phi) {
    TSpieler& s = meldeAn(i, x, y);
    s.phi0 = s.phiGezeichnet = phi;
}

} // namespace

class TestSchlachtfeld : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The star field does not depend on the clock or the round, so fixed pixels and a fixed count
    // can be demanded.
    void sterneFest() {
        Spielumgebung umgebung;
        F_Universum->resize(1600, 1200);
        F_Universum->ZeichnePlanetenNeu();
        for (const QPoint p : {QPoint(50, 0), QPoint(324, 1033), QPoint(1074, 327)})
            QCOMPARE(flaeche().Pixel(p.x(), p.y()), Farbe::Weiss);
        int sterne = 0;
        for (int y = 0; y < 1200; ++y)
            for (int x = 0; x < 1600; ++x) sterne += flaeche().Pixel(x, y) == Farbe::Weiss;
        QCOMPARE(sterne, 1998); // 2000 drawn, two fall on the same pixel
    }

    // Growing the window reveals more of the fixed star field; nothing is rescaled.
    void vergroessernZeigtMehrSterne() {
        Spielumgebung umgebung;
        meldeAnMitWinkel(1, 100, 100, 0);
        F_Universum->show();
        F_Universum->resize(400, 300);
        QCoreApplication::processEvents();
        QVERIFY(!F_Universum->isMaximized());
        QCOMPARE(flaeche().Groesse(), QSize(400, 300));
        F_Universum->resize(1100, 1050);
        QCoreApplication::processEvents();
        QCOMPARE(flaeche().Groesse(), QSize(1100, 1050));
        // In the 400x300 window the first star was below the edge (y 1033) and the second to the
        // right of it (x 1074); both must now appear at their unscaled places.
        QCOMPARE(flaeche().Pixel(324, 1033), Farbe::Weiss);
        QCOMPARE(flaeche().Pixel(1074, 327), Farbe::Weiss);
        QCOMPARE(flaeche().Pixel(105, 100), Farbe::Rot); // the ring stays where it was
    }

    // Edges at exactly half a pixel round to the even neighbour: 90.5 becomes 90 and 110.5 becomes
    // 110, likewise 190 and 210. The square therefore covers 90 to 109 across and 190 to 209 down,
    // the far edge excluded.
    void planetenRechteckHalbZuGerade() {
        Spielumgebung umgebung;
        F_Universum->resize(300, 300);
        F_Universum->NeuesSpiel();
        // A white backdrop shows the drawn square by the picture's black corners.
        flaeche().SetzePinselfarbe(Farbe::Weiss);
        flaeche().FuelleBisRand(0, 0, Farbe::Fuchsia);
        Planetenanzahl = 1;
        Planeten[1] = TPlanet{100.5, 200.5, 50, 10, 0};
        F_Universum->ZeichnePlanetNeu(1);
        QCOMPARE(flaeche().Pixel(90, 190), Farbe::Schwarz);
        QCOMPARE(flaeche().Pixel(109, 209), Farbe::Schwarz);
        QCOMPARE(flaeche().Pixel(89, 190), Farbe::Weiss);
        QCOMPARE(flaeche().Pixel(90, 189), Farbe::Weiss);
        QCOMPARE(flaeche().Pixel(110, 200), Farbe::Weiss);
        QCOMPARE(flaeche().Pixel(100, 210), Farbe::Weiss);
        // Nearest source pixel: the one under the target pixel's centre, 10.5 * 125 / 20.
        const QImage& erde = Spielbild(Erde_);
        QCOMPARE(flaeche().Pixel(100, 200), ausQRgb(erde.pixel(65, 65)));
        const QImage vorher = flaeche().Bild().copy();
        // Numbers outside 1 to Planetenanzahl, here 0 and 2 with one planet, draw nothing.
        F_Universum->ZeichnePlanetNeu(0);
        F_Universum->ZeichnePlanetNeu(2);
        QCOMPARE(flaeche().Bild(), vorher);
    }

    void bildwahl() {
        Spielumgebung umgebung;
        // 0 to 3 have their own pictures; other values, too high or negative, fall back to the
        // moon. A round draws 0 to 4, so 4 is a regular way to get it.
        for (int wahl : {0, 1, 2, 3, 4, 7, -1}) {
            const int erwartet = wahl >= 0 && wahl <= 3 ? wahl : int(Mond_);
            QCOMPARE(&Planetenbild(wahl), &Spielbild(TBildname(erwartet)));
        }
    }

    // The barrel runs from 5 pixels behind the centre (300, 400) to just short of 10 in front. y
    // grows downwards, so at 90 degrees it points up, from 405 towards 390.
    void stationMitRohr_data() {
        QTest::addColumn<double>("phi");
        QTest::addColumn<QPoint>("hinten");
        QTest::addColumn<QPoint>("spitze"); // first pixel not drawn
        QTest::newRow("0 grad") << 0.0 << QPoint(295, 400) << QPoint(310, 400);
        QTest::newRow("90 grad") << 90.0 << QPoint(300, 405) << QPoint(300, 390);
        QTest::newRow("180 grad") << 180.0 << QPoint(305, 400) << QPoint(290, 400);
    }
    void stationMitRohr() {
        QFETCH(double, phi);
        QFETCH(QPoint, hinten);
        QFETCH(QPoint, spitze);
        Spielumgebung umgebung;
        F_Universum->resize(640, 480);
        F_Universum->NeuesSpiel();
        flaeche().SetzePinselfarbe(Farbe::Schwarz);
        flaeche().FuelleBisRand(0, 0, Farbe::Fuchsia);
        // Entered after NeuesSpiel, which would otherwise move the station away from (300, 400).
        meldeAnMitWinkel(1, 300, 400, phi);
        F_Universum->ZeichneSpielerNeu(1);
        QCOMPARE(flaeche().Pixel(hinten.x(), hinten.y()), Farbe::Rot);
        // hinten and spitze are 15 pixels apart, so this is one pixel along the barrel: (1, 0) at
        // 0 degrees, (0, -1) at 90. One step back from spitze is the last pixel drawn, x = 309 at
        // 0 degrees.
        const QPoint schritt((spitze - hinten).x() / 15, (spitze - hinten).y() / 15);
        QCOMPARE(flaeche().Pixel((spitze - schritt).x(), (spitze - schritt).y()), Farbe::Rot);
        QCOMPARE(flaeche().Pixel(spitze.x(), spitze.y()), Farbe::Schwarz);
        QCOMPARE(flaeche().Pixel(300, 400), Farbe::Rot); // the barrel crosses the centre
        // Turning the barrel erases the old one, the ring is drawn again.
        Spieler[1].phi0 = phi + 45;
        F_Universum->ZeichneSpielerNeu(1);
        // The drawn angle has to follow, or the next turn would erase the barrel at the wrong
        // place.
        QCOMPARE(Spieler[1].phiGezeichnet, phi + 45);
        QCOMPARE(flaeche().Pixel((spitze - schritt).x(), (spitze - schritt).y()), Farbe::Schwarz);
    }

    void inaktiveStationNichtGezeichnet() {
        Spielumgebung umgebung;
        F_Universum->resize(640, 480);
        F_Universum->NeuesSpiel();
        meldeAnMitWinkel(2, 200, 200, 30);
        Spieler[2].aktiv = false;
        // The wanted angle differs from the drawn one, so a station redrawn despite being out
        // would change the picture or phiGezeichnet.
        Spieler[2].phi0 = 60;
        const QImage vorher = flaeche().Bild().copy();
        F_Universum->ZeichneSpielerNeu(2);
        QCOMPARE(flaeche().Bild(), vorher);
        QCOMPARE(Spieler[2].phiGezeichnet, 30.0);
    }

    // After a round every active station's ring and every planet's picture are on the surface.
    void rundeAufDerFlaeche() {
        Spielumgebung umgebung;
        // NeuesSpiel replaces the place (0, 0). With barrels at 30, 60 and 120 degrees, their rear
        // ends miss the pixel tested left of each ring, so the ring itself has to colour it.
        for (int i : {1, 2, 4}) meldeAnMitWinkel(i, 0, 0, 30.0 * i);
        F_Universum->resize(1280, 900);
        F_Universum->NeuesSpiel();
        for (int i : {1, 2, 4}) {
            const TSpieler& s = Spieler[std::size_t(i)];
            QCOMPARE(flaeche().Pixel(s.X - 5, s.Y), s.Farbe); // left of the ring
        }
        for (int p = 1; p <= Planetenanzahl; ++p) {
            const TPlanet& pl = Planeten[std::size_t(p)];
            // The centre pixel shows the picture, unless a later planet overlaps it.
            bool verdeckt = false;
            // A planet with a higher number can lie over a lower one. A later planet of radius 20
            // rules out centres closer than 22 pixels.
            for (int q = p + 1; q <= Planetenanzahl; ++q)
                verdeckt |= std::hypot(Planeten[std::size_t(q)].x - pl.x,
                                       Planeten[std::size_t(q)].y - pl.y) <
                            Planeten[std::size_t(q)].Radius + 2;
            if (verdeckt) continue;
            const QImage& bild = Planetenbild(pl.Bild);
            // The same rounding and nearest-pixel rule as for a single planet: centre 100.5 with
            // radius 10 gives l = 90, seite = 20, mx = 100, and sx at 10.5 / 20 of the picture's
            // width.
            const auto l = std::nearbyint(pl.x - pl.Radius), t = std::nearbyint(pl.y - pl.Radius);
            const auto seite = std::nearbyint(pl.x + pl.Radius) - l;
            const int mx = int(l + seite / 2), my = int(t + seite / 2);
            const int sx = int((mx - l + 0.5) * bild.width() / seite),
                      sy = int((my - t + 0.5) * bild.height() / seite);
            QCOMPARE(flaeche().Pixel(mx, my), ausQRgb(bild.pixel(sx, sy)));
        }
        QCOMPARE(F_Universum->Statustext(1), QStringLiteral("Info: vorlanth@example.org"));
        QCOMPARE(F_Universum->Statustext(0), QString());
    }

    // A new round clears trails and debris: only stars, planets and stations remain.
    void neueRundeLoeschtAltes() {
        Spielumgebung umgebung;
        F_Universum->resize(640, 480);
        F_Universum->NeuesSpiel();
        // A grey line across the full width serves as an old trail; the second NeuesSpiel must
        // leave none of its 640 pixels.
        flaeche().SetzeStiftfarbe(Farbe::Spurgrau);
        flaeche().moveTo(0, 240);
        flaeche().lineTo(640, 240);
        F_Universum->NeuesSpiel();
        int grau = 0;
        for (int x = 0; x < 640; ++x) grau += flaeche().Pixel(x, 240) == Farbe::Spurgrau;
        QCOMPARE(grau, 0);
    }

    // The text has no singular form: one rocket also reads "1 Raketen".
    void orbitinfo_data() {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0 Raketen im Orbit";
        QTest::newRow("1") << 1 << "1 Raketen im Orbit";
        QTest::newRow("3") << 3 << "3 Raketen im Orbit";
        QTest::newRow("12") << 12 << "12 Raketen im Orbit";
    }
    void orbitinfo() {
        QFETCH(int, anzahl);
        QFETCH(QString, text);
        Spielumgebung umgebung;
        RaketenImOrbit = anzahl;
        F_Universum->orbitinfo();
        QCOMPARE(F_Universum->Statustext(0), text);
    }

    // The count fits the 100-pixel panel whole, in the font the bar really draws with.
    void orbitinfoPasstInsFeld_data() {
        QTest::addColumn<int>("anzahl");
        QTest::newRow("12") << 12;
        QTest::newRow("123") << 123;
        QTest::newRow("999") << 999;
    }
    void orbitinfoPasstInsFeld() {
        QFETCH(int, anzahl);
        Spielumgebung umgebung;
        RaketenImOrbit = anzahl;
        F_Universum->orbitinfo();
        const TStatuszeile* zeile = F_Universum->Statuszeile;
        const int breite = zeile->fontMetrics().horizontalAdvance(F_Universum->Statustext(0));
        // The field is worked out from the bar's actual size. The failure text names the font
        // family because the text's width depends on the font the system supplies.
        const QRect feld = TStatuszeile::Textfeld(0, zeile->size());
        QVERIFY2(breite <= feld.width(), qPrintable(QStringLiteral("%1 > %2 (%3)")
                                                        .arg(breite)
                                                        .arg(feld.width())
                                                        .arg(QFontInfo(zeile->font()).family())));
        QCOMPARE(zeile->font().pixelSize(), 11);
    }

    void fensterUndSteuerpult() {
        Spielumgebung umgebung;
        QCOMPARE(F_Universum->windowTitle(), QStringLiteral("Vorlanth"));
        QCOMPARE(F_Universum->Panel1->geometry(), QRect(8, 8, 247, 57));
        QCOMPARE(F_Universum->b_neueschiffe->text(), QStringLiteral("&Feuer!"));
        QVERIFY(F_Universum->b_neueschiffe->isDefault());
        QCOMPARE(F_Universum->b_v0->text(), QStringLiteral("2.50"));
        QCOMPARE(F_Universum->b_phi0->text(), QStringLiteral("47.50"));
        QCOMPARE(F_Universum->b_v0->toolTip(), QStringLiteral("Abschußgeschwindigkeit"));
        QCOMPARE(F_Universum->b_phi0->toolTip(), QStringLiteral("Abschußwinkel"));
        QCOMPARE(F_Universum->Label2->toolTip(), QStringLiteral("Startgeschwindigkeit"));
        QCOMPARE(F_Universum->b_neueschiffe->nextInFocusChain(), F_Universum->b_phi0);
        QVERIFY(!F_Universum->tim_auswertung->isActive());
        QCOMPARE(F_Universum->tim_auswertung->interval(), 2500);
    }
};

VORLANTH_TEST_MAIN(TestSchlachtfeld)
#include "test_schlachtfeld.moc"
