// Round generation: planets and stations fitted to the client area.
#include "Runde/Aufstellung.h"
#include "Testumgebung.h"
#include "Universum/F_Universum.h"

#include <cmath>

namespace {

// 2026-12-22 at the given time of day, as a clock reading.
double tageszeit(int h, int m, int s, int ms) {
    // The sum stays in int until the division. 10:00:00.000 gives 36000000 / 86400000, so the
    // reading is about 46378.4167: whole days before the point, the part of the day after it.
    return 46378.0 + (((h * 60 + m) * 60 + s) * 1000 + ms) / 86400000.0;
}

// Gives the listed slots a name, the active flag and a colour. Position, points and Spieleranzahl
// stay as they were, so a test that depends on them sets them itself.
void meldeAn(std::initializer_list<int> slots) {
    for (int i : slots) {
        Spieler[std::size_t(i)].Name = QStringLiteral("S%1").arg(i);
        Spieler[std::size_t(i)].aktiv = true;
        Spieler[std::size_t(i)].Farbe = Slotvorgaben[std::size_t(i)].farbe;
    }
}

double abstand(double x0, double y0, double x1, double y1) {
    return std::hypot(x0 - x1, y0 - y1);
}

} // namespace

// The rounds work on the global Spieler and Planeten tables, so each test that draws one builds a
// Spielumgebung first. Players, window size and pinned clock must be set before NeuesSpiel, which
// takes the round from them.
class TestRunde : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void grenzenUndAbstaende_data() {
        QTest::addColumn<QSize>("groesse");
        QTest::newRow("640x480") << QSize(640, 480);
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("hochkant") << QSize(500, 1200);
    }
    void grenzenUndAbstaende() {
        QFETCH(QSize, groesse);
        const double w = groesse.width(), h = groesse.height();
        // The largest radius a draw can round to. For 640x480 the diagonal is 800, so 10 + 32 =
        // 42.
        const int maxRadius = int(std::nearbyint(10 + 0.04 * std::hypot(w, h)));
        for (int lauf = 0; lauf < 40; ++lauf) {
            Spielumgebung umgebung;
            meldeAn({1, 2, 3, 4, 5});
            F_Universum->resize(groesse);
            Uhr::SetzeTestzeit(tageszeit(10, 0, lauf, 7 * lauf));
            F_Universum->NeuesSpiel();
            QVERIFY(Planetenanzahl >= 2 && Planetenanzahl <= 8);
            for (int p = 1; p <= Planetenanzahl; ++p) {
                const TPlanet& pl = Planeten[std::size_t(p)];
                // The upper bound is excluded because the random factor stays below 1: at width
                // 640, centres lie from 128 up to, but not at, 512.
                QVERIFY(pl.x >= 0.2 * w && pl.x < 0.8 * w);
                QVERIFY(pl.y >= 0.2 * h && pl.y < 0.8 * h);
                QVERIFY(pl.Radius >= 10 && pl.Radius <= maxRadius);
                QVERIFY(pl.Bild >= 0 && pl.Bild <= 4);
                // Mass grows with the cube of the radius: radius 10 gives 1000 * 0.05 = 50.
                QCOMPARE(pl.Masse, std::pow(pl.Radius, 3) * 0.05);
            }
            for (int i = 1; i <= 5; ++i) {
                const TSpieler& s = Spieler[std::size_t(i)];
                // Station coordinates are whole pixels, so the limits are rounded before
                // comparing. At width 640 the two strips are 64 to 192 and 448 to 576.
                const bool links = s.X >= std::nearbyint(0.1 * w) && s.X <= std::nearbyint(0.3 * w);
                const bool rechts =
                    s.X >= std::nearbyint(0.7 * w) && s.X <= std::nearbyint(0.9 * w);
                QVERIFY2(links || rechts, qPrintable(QString::number(s.X)));
                QVERIFY(s.Y >= std::nearbyint(0.1 * h) && s.Y <= std::nearbyint(0.9 * h));
            }
        }
    }

    // With room enough, every placement that was accepted keeps the spacing rules; the
    // fallback is rare there, so the rules hold in nearly every round.
    void abstaendeMitPlatz() {
        int eingehalten = 0;
        for (int lauf = 0; lauf < 30; ++lauf) {
            Spielumgebung umgebung;
            meldeAn({1, 3, 5});
            F_Universum->resize(1920, 1080);
            Uhr::SetzeTestzeit(tageszeit(11, 0, lauf, 0));
            F_Universum->NeuesSpiel();
            bool ok = true;
            for (int i = 1; i <= Planetenanzahl; ++i)
                for (int k = 1; k < i; ++k) {
                    const TPlanet &a = Planeten[std::size_t(i)], &b = Planeten[std::size_t(k)];
                    // Radii 10 and 20 demand 45 pixels between the centres. Once one pair breaks a
                    // rule, ok stays false for the whole round.
                    ok = ok && abstand(a.x, a.y, b.x, b.y) >= 1.5 * (a.Radius + b.Radius);
                }
            for (int i : {1, 3, 5}) {
                const TSpieler& s = Spieler[std::size_t(i)];
                for (int p = 1; p <= Planetenanzahl; ++p) {
                    const TPlanet& q = Planeten[std::size_t(p)];
                    ok = ok && abstand(s.X, s.Y, q.x, q.y) >= 1.5 * (q.Radius + 5);
                }
                for (int k : {1, 3, 5})
                    if (k < i)
                        ok = ok && abstand(s.X, s.Y, Spieler[std::size_t(k)].X,
                                           Spieler[std::size_t(k)].Y) >= 0.2 * 1920;
            }
            eingehalten += ok;
        }
        // Up to five of the 30 rounds may contain a fallback placement. The clock is pinned, so
        // the number does not vary from run to run.
        QVERIFY(eingehalten >= 25);
    }

    // In an area too small for any spacing every later placement uses up its 500 tries and
    // keeps the last one. Replaying the draws from the seed of the pinned clock shows it.
    void zuKleinBehaeltLetztenVersuch() {
        Spielumgebung umgebung;
        meldeAn({2, 4});
        F_Universum->resize(30, 20);
        const double zeit = tageszeit(9, 8, 7, 6);
        Uhr::SetzeTestzeit(zeit);
        F_Universum->NeuesSpiel();

        // Back to the seed the round started from. From here each draw has to come in the
        // generator's order, or the values after it shift.
        Zufallskeim = KeimAusTageszeit(9, 8, 7, 6);
        const int anzahl = Zufallszahl(7) + 2;
        QCOMPARE(Planetenanzahl, anzahl);
        // Even the smallest planets, radius 10, need 30 pixels between centres, but the area for
        // centres is 18 by 12, with a diagonal of about 21.6. No second planet can keep its
        // distance.
        const double w = 30, h = 20, diagonale = std::hypot(w, h);
        for (int p = 1; p <= anzahl; ++p) {
            double x = 0, y = 0;
            int radius = 0;
            // The first planet has no neighbour, so its first try stands. A try draws x, y and
            // radius, three numbers even when it is rejected.
            for (int versuch = 0; versuch < (p == 1 ? 1 : 500); ++versuch) {
                x = w * (0.2 + 0.6 * Zufallswert());
                y = h * (0.2 + 0.6 * Zufallswert());
                radius = int(std::nearbyint(10 + 0.04 * Zufallswert() * diagonale));
            }
            QCOMPARE(Planeten[std::size_t(p)].x, x);
            QCOMPARE(Planeten[std::size_t(p)].y, y);
            QCOMPARE(Planeten[std::size_t(p)].Radius, radius);
            // The picture is drawn once per planet, after its place is settled, so this draw must
            // stay outside the loop above.
            QCOMPARE(Planeten[std::size_t(p)].Bild, Zufallszahl(5));
        }
        for (int i : {2, 4}) {
            std::int32_t x = 0, y = 0;
            for (int versuch = 0; versuch < 500; ++versuch) {
                // One draw picks the side, a second the place in it; the branch not taken draws
                // nothing. With w = 30 this gives 3 to 9 or 21 to 27.
                x = Zufallswert() < 0.5 ? int(std::nearbyint(w * (0.1 + 0.2 * Zufallswert())))
                                        : int(std::nearbyint(w * (0.9 - 0.2 * Zufallswert())));
                y = Zufallswert() < 0.5 ? int(std::nearbyint(h * (0.1 + 0.8 * Zufallswert())))
                                        : int(std::nearbyint(h * (0.9 - 0.2 * Zufallswert())));
            }
            QCOMPARE(Spieler[std::size_t(i)].X, x);
            QCOMPARE(Spieler[std::size_t(i)].Y, y);
        }
    }

    // Slot 2 has a name but is out, slot 4 was not entered; NeuesSpiel must leave both alone. For
    // active players the round's points go to 0, while totals and launch values stay.
    void inaktiveBleibenUnberuehrt() {
        Spielumgebung umgebung;
        meldeAn({1, 2, 3});
        Spieler[2].aktiv = false; // destroyed earlier in the round
        Spieler[2].X = 77;
        Spieler[2].Y = 88;
        Spieler[2].Punkte = -17;
        Spieler[4].Punkte = 5; // no name
        Spieler[1].Punkte = 20;
        Spieler[1].Gesamtpunkte = 99;
        Spieler[1].v0 = 3.5;
        Spieler[1].phi0 = 123.0;
        Planeten[12].Radius = 33; // beyond any round's planets
        aktuellerSpieler = 3;
        Spieleranzahl = 2;
        F_Universum->resize(800, 600);
        F_Universum->NeuesSpiel();
        QCOMPARE(Spieler[2].X, 77);
        QCOMPARE(Spieler[2].Y, 88);
        QCOMPARE(Spieler[2].Punkte, -17);
        QCOMPARE(Spieler[4].Punkte, 5);
        QCOMPARE(Spieler[1].Punkte, 0);
        QCOMPARE(Spieler[3].Punkte, 0);
        QCOMPARE(Spieler[1].Gesamtpunkte, 99);
        QCOMPARE(Spieler[1].v0, 3.5);
        QCOMPARE(Spieler[1].phi0, 123.0);
        QCOMPARE(Planeten[12].Radius, 33);
        QCOMPARE(aktuellerSpieler, 3);
        QCOMPARE(Spieleranzahl, 2);
        QCOMPARE(F_Universum->Statustext(1), QStringLiteral("Info: vorlanth@example.org"));
    }

    void andererAugenblickAndereRunde() {
        Spielumgebung umgebung;
        meldeAn({1, 2});
        F_Universum->resize(1024, 768);
        Uhr::SetzeTestzeit(tageszeit(12, 0, 0, 0));
        F_Universum->NeuesSpiel();
        const auto erste = Planeten;
        // One millisecond is enough for another round; going back to the first moment must bring
        // the first one back.
        Uhr::SetzeTestzeit(tageszeit(12, 0, 0, 1));
        F_Universum->NeuesSpiel();
        QVERIFY(erste[1].x != Planeten[1].x);
        Uhr::SetzeTestzeit(tageszeit(12, 0, 0, 0));
        F_Universum->NeuesSpiel();
        QCOMPARE(Planeten[1].x, erste[1].x);
    }

    void potenz() {
        // The tolerance scales with the result: 1e-6 at r = 10, where the cube is 1000, and 1e-3
        // at r = 100.
        for (int r : {10, 11, 37, 61, 100})
            QVERIFY(std::fabs(Potenz(r, 3) - double(r) * r * r) < 1e-9 * r * r * r);
    }
};

VORLANTH_TEST_MAIN(TestRunde)
#include "test_runde.moc"
