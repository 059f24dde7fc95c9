// Station destruction and debris: the blast, the cloud's set-up, its steps with
// the pixel restoring rule, the turn and the round-end timer.
#include "Auswertungsunit/Auswertung.h"
#include "Grundlagen/Runden.h"
#include "Grundlagen/Threadstart.h"
#include "RaumschiffThreads/Gravitation.h"
#include "RaumschiffThreads/Raumschiff.h"
#include "RaumschiffThreads/Truemmer.h"
#include "Testumgebung.h"
#include "Titel/Willkommen.h"
#include "Universum/F_Universum.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <bit>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

void weisserGrund() {
    flaeche().SetzePinselfarbe(Farbe::Weiss);
    flaeche().FuelleBisRand(0, 0, Farbe::Fuchsia);
    flaeche().SetzePinselfarbe(Farbe::Schwarz);
}

// Each step on a clock reading of its own.
double zeit = 46000.0;
void naechsterTakt() {
    Uhr::SetzeTestzeit(zeit += 1.0 / 64 / 86400);
}

// A cloud that is not started; only particle k lives, at (x, y) with velocity (vx, vy).
std::unique_ptr<TTruemmer> einzelteil(Farbwert farbe, double x, double y, double vx, double vy) {
    auto t = std::make_unique<TTruemmer>(nullptr, F_Universum->Verteiler(), F_Universum->Flaeche(),
                                         farbe, 0, 0, x, y);
    for (auto& teil : t->Teile) teil.lebt = false;
    t->Teile[0] = TTruemmerteil{x, y, 0, 0, vx, vy, true, Farbe::Schwarz};
    return t;
}

int lebende(const TTruemmer& t) {
    return int(std::count_if(t.Teile.begin(), t.Teile.end(),
                             [](const TTruemmerteil& k) { return k.lebt; }));
}

struct Umgebung : Spielumgebung {
    Umgebung() { flaeche().SetzeGroesse(QSize(800, 600)); }
};

} // namespace

class TestTruemmer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // 150 particles on a circle of radius 5, two draws each: direction, then spread.
    void aufbau() {
        Umgebung umgebung;
        Zufallskeim = 777;
        const TTruemmer t(nullptr, F_Universum->Verteiler(), F_Universum->Flaeche(), Farbe::Gelb,
                          10, -5, 300, 200);
        QCOMPARE(t.Farbe, Farbe::Gelb);
        QCOMPARE(t.letzteZeit, 0.0);
        Zufallskeim = 777;
        for (const TTruemmerteil& k : t.Teile) {
            const double a = Zufallswert() * 2 * std::numbers::pi;
            const double tt = Zufallswert() * 0.005 * (10 * 10 + 5 * 5);
            const double s = tt * tt;
            QCOMPARE(k.x, std::sin(a) * 5 + 300);
            QCOMPARE(k.y, std::cos(a) * 5 + 200);
            QCOMPARE(k.vx, std::sin(a) * s + 0.1 * 10);
            QCOMPARE(k.vy, std::cos(a) * s + 0.1 * -5);
            QVERIFY(std::abs(std::hypot(k.x - 300, k.y - 200) - 5) < 1e-12);
            QVERIFY(s < 0.625 * 0.625);
            QVERIFY(k.lebt);
            QCOMPARE(k.Untergrund, Farbe::Schwarz);
        }
    }

    // Spread speeds grow with the fourth power of the projectile's speed.
    void streuung_data() {
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("hoechstens");
        QTest::newRow("5") << 5.0 << 0.016;
        QTest::newRow("10") << 10.0 << 0.25;
        QTest::newRow("20") << 20.0 << 4.0;
    }
    void streuung() {
        QFETCH(double, v);
        QFETCH(double, hoechstens);
        Umgebung umgebung;
        const TTruemmer t(nullptr, F_Universum->Verteiler(), F_Universum->Flaeche(), Farbe::Rot, v,
                          0, 300, 200);
        for (const TTruemmerteil& k : t.Teile)
            QVERIFY(std::hypot(k.vx - 0.1 * v, k.vy) < hoechstens);
    }

    // The blast picture at natural size over the station, its cloud in the station's colour.
    void blastUndWolke() {
        Umgebung umgebung;
        meldeAn(1, 100, 100);
        meldeAn(2, 300, 200);
        aktuellerSpieler = 1;
        weisserGrund();
        F_Universum->Runde().LoescheSpieler(2, 4, -3);
        QVERIFY(!Spieler[2].aktiv);
        const QImage& blast = Spielbild(Blast_);
        QCOMPARE(blast.size(), QSize(20, 20));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                QCOMPARE(flaeche().Pixel(290 + x, 190 + y), ausQRgb(blast.pixel(x, y)));
        QCOMPARE(flaeche().Pixel(289, 200), Farbe::Weiss);
        QCOMPARE(flaeche().Pixel(310, 200), Farbe::Weiss);
        QCOMPARE(F_Universum->Verteiler().Anzahl(), std::size_t(1));
        const auto* t = qobject_cast<TTruemmer*>(F_Universum->Verteiler().Threads()[0]);
        QVERIFY(t);
        QCOMPARE(t->Farbe, Farbe::Lime);
        QCOMPARE(t->vx, 4.0);
        QCOMPARE(t->vy, -3.0);
        QCOMPARE(t->x0, 300.0);
        QCOMPARE(t->y0, 200.0);
    }

    // The restoring rule: a covered pixel gets its colour back, one of the cloud's own colour
    // turns black. The first step blackens the start pixel.
    void pixelZurueck() {
        Umgebung umgebung;
        weisserGrund();
        flaeche().SetzePixel(52, 50, Farbe::Rot);
        auto t = einzelteil(Farbe::Rot, 50.2, 50, 1, 0);
        naechsterTakt();
        t->Schritt();
        QVERIFY(t->laeuft);
        QCOMPARE(t->Teile[0].PixelX, std::int64_t(50));
        QCOMPARE(flaeche().Pixel(50, 50), Farbe::Schwarz);
        QCOMPARE(flaeche().Pixel(51, 50), Farbe::Rot);
        QCOMPARE(t->Teile[0].Untergrund, Farbe::Weiss);
        naechsterTakt();
        t->Schritt();
        QCOMPARE(flaeche().Pixel(51, 50), Farbe::Weiss);
        QCOMPARE(flaeche().Pixel(52, 50), Farbe::Rot);
        QCOMPARE(t->Teile[0].Untergrund, Farbe::Rot);
        naechsterTakt();
        t->Schritt();
        QCOMPARE(flaeche().Pixel(52, 50), Farbe::Schwarz); // its own colour: black
        QCOMPARE(flaeche().Pixel(53, 50), Farbe::Rot);
    }

    // At most one step per clock reading.
    void einSchrittProTakt() {
        Umgebung umgebung;
        auto t = einzelteil(Farbe::Rot, 50, 50, 1, 0);
        naechsterTakt();
        t->Schritt();
        QCOMPARE(t->Teile[0].x, 51.0);
        t->Schritt();
        t->Schritt();
        QCOMPARE(t->Teile[0].x, 51.0);
        naechsterTakt();
        t->Schritt();
        QCOMPARE(t->Teile[0].x, 52.0);
    }

    // The whole cloud's pulls and planet tests, bit for bit as each particle stepped alone
    // with Planetenwirkung: an odd number of planets and of live particles, dead ones in
    // between, a particle at a planet's centre, one at NaN (no planet pulls it, its -0 stays),
    // one that touches a planet and one beyond the limit.
    void wolkeZiehtWieEinzelteile() {
        Umgebung umgebung;
        setzePlanet(1, 400, 300, 40);
        setzePlanet(2, 150, 420, 12);
        setzePlanet(3, 650, 120, 25);
        Zufallskeim = 4711;
        TTruemmer t(nullptr, F_Universum->Verteiler(), F_Universum->Flaeche(), Farbe::Gelb, 7, -3,
                    300, 250);
        for (std::size_t k = 0; k < t.Teile.size(); k += 7) t.Teile[k].lebt = false;
        t.Teile[1] = TTruemmerteil{400, 300, 0, 0, 0.5, 0, true, Farbe::Schwarz};
        t.Teile[2] = TTruemmerteil{std::nan(""), 20, 0, 0, -0.0, -0.0, true, Farbe::Schwarz};
        t.Teile[3] = TTruemmerteil{150, 430, 0, 0, 1, 0, true, Farbe::Schwarz};
        t.Teile[4] = TTruemmerteil{1e5, 0, 0, 0, 0, 0, true, Farbe::Schwarz};
        for (int schritt = 0; schritt < 3; ++schritt) {
            auto erwartet = t.Teile;
            for (TTruemmerteil& e : erwartet) {
                if (!e.lebt) continue;
                const TPlanetenbefund b =
                    Planetenwirkung(Planeten, Planetenanzahl, e.x, e.y, e.vx, e.vy, GrenzeTruemmer);
                e.lebt = !b.Ausserhalb && b.Kontakt == 0;
            }
            naechsterTakt();
            t.Schritt();
            for (std::size_t k = 0; k < t.Teile.size(); ++k) {
                QCOMPARE(t.Teile[k].lebt, erwartet[k].lebt);
                QCOMPARE(std::bit_cast<std::uint64_t>(t.Teile[k].vx),
                         std::bit_cast<std::uint64_t>(erwartet[k].vx));
                QCOMPARE(std::bit_cast<std::uint64_t>(t.Teile[k].vy),
                         std::bit_cast<std::uint64_t>(erwartet[k].vy));
            }
        }
        QVERIFY(!t.Teile[1].lebt && !t.Teile[2].lebt && !t.Teile[3].lebt && !t.Teile[4].lebt);
        QVERIFY(t.laeuft);
    }

    // Every particle inside a planet: all die in the first step, nothing is drawn, the
    // cloud ends.
    void alleSterbenImErstenSchritt() {
        Umgebung umgebung;
        setzePlanet(1, 400, 300, 40);
        weisserGrund();
        const QImage vorher = flaeche().Bild().copy();
        TTruemmer t(nullptr, F_Universum->Verteiler(), F_Universum->Flaeche(), Farbe::Gelb, 3, 0,
                    400, 300);
        naechsterTakt();
        t.Schritt();
        QCOMPARE(lebende(t), 0);
        QVERIFY(!t.laeuft);
        QCOMPARE(flaeche().Bild(), vorher);
    }

    // A particle falling onto a planet: its last pixel stays at the rim (of the contact
    // distance, which it reached inside its last move).
    void amPlanetenrand() {
        Umgebung umgebung;
        setzePlanet(1, 100, 100, 10);
        weisserGrund();
        auto t = einzelteil(Farbe::Aqua, 100, 125, 0, -2);
        std::int64_t zuletzt = -1;
        for (int k = 0; k < 20 && t->Teile[0].lebt; ++k) {
            naechsterTakt();
            const double y = t->Teile[0].y;
            t->Schritt();
            if (t->Teile[0].lebt)
                zuletzt = Runden(t->Teile[0].y);
            else
                QCOMPARE(t->Teile[0].y, y); // dead: not moved
        }
        QVERIFY(!t->Teile[0].lebt);
        QVERIFY(!t->laeuft);
        // It died where it was drawn last: within the contact distance, at most one move
        // (about 3 px here) inside it.
        const double r = double(zuletzt) - 100;
        QVERIFY2(r > std::sqrt(109.0) - 4 && r <= std::sqrt(109.0), qPrintable(QString::number(r)));
        QCOMPARE(flaeche().Pixel(100, zuletzt), Farbe::Aqua);
        naechsterTakt();
        t->Schritt();
        QCOMPARE(flaeche().Pixel(100, zuletzt), Farbe::Aqua); // stays
    }

    // Outside the window particles are pulled, moved and tested as inside; their pixel
    // writes and reads have no effect; 10 000 px from a planet ends them.
    void ausserhalbDesFensters_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("lebt");
        QTest::newRow("links draussen") << -500.0 << true;
        QTest::newRow("genau 1e8 vom Planeten") << 10400.0 << true;
        QTest::newRow("darueber") << 10400.5 << false;
    }
    void ausserhalbDesFensters() {
        QFETCH(double, x);
        QFETCH(bool, lebt);
        Umgebung umgebung;
        setzePlanet(1, 400, 300, 10);
        weisserGrund();
        const QImage vorher = flaeche().Bild().copy();
        auto t = einzelteil(Farbe::Rot, x, 300, 0, 0);
        naechsterTakt();
        t->Schritt();
        QCOMPARE(t->Teile[0].lebt, lebt);
        QCOMPARE(flaeche().Bild(), vorher);
        if (lebt) {
            QVERIFY((400 - x) * t->Teile[0].vx > 0); // pulled towards the planet
            QCOMPARE(t->Teile[0].x, x + t->Teile[0].vx);
            QCOMPARE(t->Teile[0].Untergrund, Farbe::Ungueltig);
        }
    }

    // From a projectile of extreme speed: the particles leave the 32-bit range in one move,
    // only their start pixels are blackened, and they die in the next step.
    void extremeGeschwindigkeit() {
        Umgebung umgebung;
        setzePlanet(1, 700, 500, 10);
        weisserGrund();
        Zufallskeim = 0; // the first draw after 0 is not 0; the NaN spread of a 0 draw is
                         // covered by the second cloud
        TTruemmer t(nullptr, F_Universum->Verteiler(), F_Universum->Flaeche(), Farbe::Gelb, 1e300,
                    0, 300, 200);
        QSet<std::pair<std::int64_t, std::int64_t>> start;
        for (const auto& k : t.Teile) start.insert({Runden(k.x), Runden(k.y)});
        naechsterTakt();
        t.Schritt();
        QCOMPARE(lebende(t), TTruemmer::Teilanzahl);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                QCOMPARE(flaeche().Pixel(x, y),
                         start.contains({x, y}) ? Farbe::Schwarz : Farbe::Weiss);
        naechsterTakt();
        t.Schritt();
        QCOMPARE(lebende(t), 0);
        QVERIFY(!t.laeuft);
        // A spread of 0 * inf is NaN: such particles die the same way.
        TTruemmer nan(nullptr, F_Universum->Verteiler(), F_Universum->Flaeche(), Farbe::Gelb, 1e300,
                      0, 300, 200);
        for (auto& k : nan.Teile) k.vx = std::numeric_limits<double>::quiet_NaN();
        naechsterTakt();
        nan.Schritt();
        naechsterTakt();
        nan.Schritt();
        QCOMPARE(lebende(nan), 0);
    }

    // Two stations down to one switches the round-end timer on; one down to none does not
    // switch it on again.
    void timerBeiZweiAufEins() {
        Umgebung umgebung;
        meldeAn(1, 100, 100);
        meldeAn(2, 300, 300);
        aktuellerSpieler = 3;
        QVERIFY(!F_Universum->tim_auswertung->isActive());
        F_Universum->Runde().LoescheSpieler(1, 1, 0);
        QCOMPARE(Spieleranzahl, 1);
        QVERIFY(F_Universum->tim_auswertung->isActive());
        F_Universum->tim_auswertung->stop();
        F_Universum->Runde().LoescheSpieler(2, 1, 0);
        QCOMPARE(Spieleranzahl, 0);
        QVERIFY(!F_Universum->tim_auswertung->isActive());
    }

    // The turn passes only when the victim held it.
    void zugwechselNurBeimOpfer() {
        Umgebung umgebung;
        meldeAn(1, 100, 100);
        meldeAn(2, 300, 300);
        meldeAn(3, 500, 300);
        aktuellerSpieler = 1;
        F_Universum->Runde().LoescheSpieler(2, 1, 0);
        QCOMPARE(aktuellerSpieler, 1);
        QVERIFY(!F_Universum->tim_auswertung->isActive());
        F_Universum->Runde().LoescheSpieler(1, 1, 0);
        QCOMPARE(aktuellerSpieler, 3);
        QCOMPARE(F_Universum->L_Spielername->text(), QStringLiteral("Spieler gelb"));
        QVERIFY(F_Universum->tim_auswertung->isActive());
        F_Universum->tim_auswertung->stop();
        // The destroyed station's fire action launched nothing.
        for (QThread* t : F_Universum->Verteiler().Threads())
            QVERIFY(!qobject_cast<TRaumschiff*>(t));
    }

    // The victim held the turn and its speed edit holds 1e400: the destruction completes,
    // nothing of the failing edit is stored, nothing is launched, the turn passes all the same,
    // the error box comes after the step, and the survivor gets the bonus.
    void ueberlaufImFeuerDerZerstoerung() {
        Umgebung umgebung;
        meldeAn(1, 200, 200);
        meldeAn(2, 600, 400);
        aktuellerSpieler = 1;
        Spieler[1].v0 = 3;
        F_Universum->b_v0->blockSignals(true);
        F_Universum->b_v0->setText(QStringLiteral("1e400"));
        F_Universum->b_v0->blockSignals(false);
        Uhr::SetzeTestzeit(46000.5);
        TRaumschiff r(F_Universum->Runde(), &F_Universum->Runde(), F_Universum->Verteiler(),
                      F_Universum->Flaeche(), 2, 1, 201, 200, 0, Spieler[2].Farbe);
        r.Vorbereiten();
        r.Startzeit = 46000.0;
        r.Schritt();
        QVERIFY(!Spieler[1].aktiv);
        QCOMPARE(Spieleranzahl, 1);
        QVERIFY(F_Universum->tim_auswertung->isActive());
        QCOMPARE(aktuellerSpieler, 2);
        QCOMPARE(F_Universum->L_Spielername->text(), QStringLiteral("Spieler grün"));
        QCOMPARE(Spieler[1].v0, 3.0); // no value stored
        for (QThread* t : F_Universum->Verteiler().Threads())
            QVERIFY(t == &r || !qobject_cast<TRaumschiff*>(t)); // launched nothing
        QCOMPARE(Spieler[2].Punkte, 20);
        QVERIFY(umgebung.fehler.isEmpty()); // not inside the step
        F_Universum->tim_auswertung->stop();
        QCoreApplication::processEvents();
        QCOMPARE(umgebung.fehler, QStringList{QStringLiteral("Überlauf bei Fließkommaoperation.")});
        Auswertung->FormShow();
        QCOMPARE(Spieler[2].Punkte, 62);
        QCOMPARE(F_Universum->Statustext(1),
                 QStringLiteral("Spieler grün hat überlebt! (42 Bonuspunkte)"));
    }

    // A cloud whose thread the system refuses is gone at once; the destruction completes.
    void wolkeOhneThread() {
        Umgebung umgebung;
        meldeAn(1, 200, 200);
        meldeAn(2, 600, 400);
        aktuellerSpieler = 2;
        const auto zurueck = qScopeGuard([] { Threadstarter = [](QThread& t) { t.start(); }; });
        Threadstarter = [](QThread&) {};
        F_Universum->Runde().LoescheSpieler(1, 1, 0);
        QCOMPARE(F_Universum->Verteiler().Anzahl(), std::size_t(0));
        QVERIFY(!Spieler[1].aktiv);
        QCOMPARE(Spieleranzahl, 1);
        F_Universum->tim_auswertung->stop();
    }
};

VORLANTH_TEST_MAIN(TestTruemmer)
#include "test_truemmer.moc"
