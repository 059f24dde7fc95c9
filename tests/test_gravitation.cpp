// The gravity model and the hit tests: pure functions on the planet table.
#include "RaumschiffThreads/Gravitation.h"
#include "RaumschiffThreads/Planeten.h"

#include <QtTest>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void setzePlanet(int p, double x, double y, double masse, int radius) {
    Planeten[std::size_t(p)] = TPlanet{x, y, masse, radius, 0};
    Planetenanzahl = std::max(Planetenanzahl, p);
}

bool gleicheBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

class TestGravitation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { PlanetenZuruecksetzen(); }

    void anziehung_data() {
        QTest::addColumn<double>("px");
        QTest::addColumn<double>("py");
        QTest::addColumn<double>("masse");
        QTest::addColumn<double>("vx0");
        QTest::addColumn<double>("vy0");
        QTest::addColumn<double>("r2");
        QTest::addColumn<double>("vx");
        QTest::addColumn<double>("vy");
        // r2 = 10 000, r3 = 1 000 000, 100 * 1000 / 1 000 000 = 0.1.
        QTest::newRow("Masse 1000, 100 px rechts")
            << 100.0 << 0.0 << 1000.0 << 0.0 << 0.0 << 10000.0 << 0.1 << 0.0;
        QTest::newRow("links oben zieht negativ") << -30.0 << -40.0 << 250.0 << 0.0 << 0.0 << 2500.0
                                                  << -30 * 250.0 / 125000 << -40 * 250.0 / 125000;
        QTest::newRow("alte Geschwindigkeit kommt dazu")
            << 100.0 << 0.0 << 1000.0 << 2.0 << -1.0 << 10000.0 << 0.1 + 2.0 << -1.0;
        // At the very centre the velocity stays, and nothing fails.
        QTest::newRow("im Mittelpunkt unveraendert")
            << 0.0 << 0.0 << 1000.0 << 1.5 << -2.5 << 0.0 << 1.5 << -2.5;
    }
    void anziehung() {
        QFETCH(double, px);
        QFETCH(double, py);
        QFETCH(double, masse);
        QFETCH(double, vx0);
        QFETCH(double, vy0);
        QFETCH(double, r2);
        QFETCH(double, vx);
        QFETCH(double, vy);
        setzePlanet(1, px, py, masse, 10);
        double ux = vx0, uy = vy0;
        QCOMPARE(Anziehung(1, 0, 0, ux, uy), r2);
        QCOMPARE(ux, vx);
        QCOMPARE(uy, vy);
    }

    // The gravity step: all planets pull at the same point, then the body moves by the new
    // velocity: 0.1 px to the right for a mass of 1000 at 100 px.
    void schrittBewegtMitNeuerGeschwindigkeit() {
        setzePlanet(1, 100, 0, 1000, 10);
        double x = 0, y = 0, vx = 0, vy = 0;
        Abstaende r2;
        Anziehungsschritt(x, y, vx, vy, r2);
        x += vx;
        y += vy;
        QCOMPARE(r2[1], 10000.0);
        QCOMPARE(x, 0.1);
        QCOMPARE(y, 0.0);
    }

    // The pulls of planet pairs give exactly what Anziehung planet by planet gives, for any
    // number of planets, at the centre, with signed zeros, huge and NaN positions.
    void anziehungsschrittBitgleich() {
        std::uint64_t keim = 1;
        const auto zufall = [&] {
            keim = keim * 6364136223846793005ull + 1442695040888963407ull;
            return double(keim >> 11) / 9007199254740992.0;
        };
        const double besondere[][2] = {{0, 0}, {-0.0, 0.0}, {1e300, -1e300}, {NaN, 3}, {Inf, 0}};
        for (int anzahl = 0; anzahl <= MaxPlaneten; ++anzahl) {
            PlanetenZuruecksetzen();
            for (int p = 1; p <= anzahl; ++p)
                setzePlanet(p, zufall() * 1600, zufall() * 1200, 50 + zufall() * 5000, 10 + p);
            for (int k = 0; k < 2000 + 5; ++k) {
                double x = zufall() * 2000 - 200, y = zufall() * 1600 - 200;
                double vx = zufall() - 0.5, vy = k % 7 == 0 ? -0.0 : zufall() - 0.5;
                if (k >= 2000) {
                    x = besondere[k - 2000][0];
                    y = besondere[k - 2000][1];
                } else if (anzahl > 0 && k % 50 == 0) { // exactly at a planet's centre
                    x = Planeten[1].x;
                    y = Planeten[1].y;
                }
                double ex = vx, ey = vy;
                Abstaende erwartet{}, r2{};
                for (int p = 1; p <= anzahl; ++p)
                    erwartet[std::size_t(p)] = Anziehung(p, x, y, ex, ey);
                Anziehungsschritt(x, y, vx, vy, r2);
                QVERIFY2(gleicheBits(vx, ex) && gleicheBits(vy, ey),
                         qPrintable(QStringLiteral("%1 Planeten, Fall %2").arg(anzahl).arg(k)));
                for (int p = 1; p <= anzahl; ++p)
                    QVERIFY(gleicheBits(r2[std::size_t(p)], erwartet[std::size_t(p)]));
            }
        }
    }

    void kontakt_data() {
        QTest::addColumn<int>("radius");
        QTest::addColumn<double>("r2");
        QTest::addColumn<bool>("beruehrt");
        QTest::newRow("Gleichheit beruehrt") << 10 << 109.0 << true;
        QTest::newRow("innen") << 10 << 0.0 << true;
        QTest::newRow("knapp draussen") << 10 << 109.5 << false;
        QTest::newRow("grosser Radius") << 100000 << 1e10 + 9 << true;
        QTest::newRow("NaN beruehrt nicht") << 10 << NaN << false;
    }
    void kontakt() {
        QFETCH(int, radius);
        QFETCH(double, r2);
        QFETCH(bool, beruehrt);
        setzePlanet(1, 0, 0, 1, radius);
        QCOMPARE(PlanetBeruehrt(1, r2), beruehrt);
    }

    void grenzen_data() {
        QTest::addColumn<double>("r2");
        QTest::addColumn<double>("grenze");
        QTest::addColumn<bool>("ausserhalb");
        QTest::newRow("Rakete: genau 1e9 ist noch drin") << 1e9 << GrenzeRakete << false;
        QTest::newRow("Rakete: darueber") << std::nextafter(1e9, Inf) << GrenzeRakete << true;
        QTest::newRow("Truemmer: genau 1e8 ist noch drin") << 1e8 << GrenzeTruemmer << false;
        QTest::newRow("Truemmer: darueber") << std::nextafter(1e8, Inf) << GrenzeTruemmer << true;
        QTest::newRow("zu gross fuer einen double") << Inf << GrenzeRakete << true;
        QTest::newRow("NaN aus uebergelaufenen Koordinaten") << NaN << GrenzeTruemmer << true;
    }
    void grenzen() {
        QFETCH(double, r2);
        QFETCH(double, grenze);
        QFETCH(bool, ausserhalb);
        QCOMPARE(Ausserhalb(r2, grenze), ausserhalb);
    }

    // Exactly 1e9 = 31600^2 + 1200^2 square pixels from a planet; then just beyond.
    void grenzeAusAbstand() {
        setzePlanet(1, 0, 0, 1, 10);
        double vx = 0, vy = 0;
        QVERIFY(!Ausserhalb(Anziehung(1, 31600, 1200, vx, vy), GrenzeRakete));
        QVERIFY(Ausserhalb(Anziehung(1, 31600, 1201, vx, vy), GrenzeRakete));
    }

    void treffer_data() {
        QTest::addColumn<QPointF>("station");
        QTest::addColumn<QPointF>("ort");
        QTest::addColumn<QPointF>("alt");
        QTest::addColumn<bool>("getroffen");
        const QPointF mitte(100, 100);
        QTest::newRow("ohne Bewegung: genau Wurzel 34")
            << QPointF(105, 103) << mitte << mitte << true;
        QTest::newRow("ohne Bewegung: knapp ausserhalb")
            << QPointF(106, 100) << mitte << mitte << false;
        // Samples k = 1, 2, 3 at 101, 102, 103 lie 7, 6, 5 px from the station.
        QTest::newRow("Stichprobe vor dem Ort")
            << QPointF(108, 100) << mitte << QPointF(90, 100) << true;
        QTest::newRow("hinter dem Ort nicht")
            << QPointF(92, 100) << mitte << QPointF(90, 100) << false;
        // Sample 9 at 109 lies 5.5 px away, but the pre-check drops the station:
        // 10^2 + 34 < 14.5^2.
        QTest::newRow("Vorpruefung") << QPointF(114.5, 100) << mitte << QPointF(90, 100) << false;
        QTest::newRow("Vorpruefung laesst durch")
            << QPointF(111.5, 100) << mitte << QPointF(90, 100) << true;
        // Samples every 2 px along a 20 px move: k = 3 at 106 lies 5.5 px from the station,
        // its neighbours at 104 and 108 just beyond the radius (4 + 30.25 > 34).
        QTest::newRow("zwischen den Nachbarn der Stichprobe")
            << QPointF(106, 105.5) << mitte << QPointF(80, 100) << true;
        // A 100 px move: the pre-check lets a station 100 px ahead through, but the samples
        // end at nine tenths of the move, 10 px short of it.
        QTest::newRow("einen Schritt voraus nicht")
            << QPointF(200, 100) << mitte << QPointF(0, 100) << false;
        QTest::newRow("schraeg") << QPointF(130, 140) << QPointF(120, 130) << QPointF(100, 110)
                                 << true;
        QTest::newRow("uebergelaufen") << mitte << QPointF(Inf, 100) << mitte << false;
        QTest::newRow("NaN") << mitte << QPointF(NaN, NaN) << mitte << false;
    }
    void treffer() {
        QFETCH(QPointF, station);
        QFETCH(QPointF, ort);
        QFETCH(QPointF, alt);
        QFETCH(bool, getroffen);
        QCOMPARE(SpielerGetroffen(station.x(), station.y(), ort.x(), ort.y(), alt.x(), alt.y()),
                 getroffen);
    }

    // A projectile at the tip of its own station's barrel, 10 px out, does not hit its own
    // station on its first step, at any angle.
    void eigeneStationBeimStart() {
        for (int grad = 0; grad < 360; ++grad) {
            const double a = grad * std::numbers::pi / 180;
            const double x = 300 + 10 * std::cos(a), y = 400 - 10 * std::sin(a);
            QVERIFY2(!SpielerGetroffen(300, 400, x, y, std::nearbyint(x), std::nearbyint(y)),
                     qPrintable(QString::number(grad)));
        }
    }

    void vorzeichen_data() {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("zeichen");
        QTest::addColumn<double>("quadrat");
        QTest::newRow("-2") << -2.0 << -1 << -4.0;
        QTest::newRow("3") << 3.0 << 1 << 9.0;
        QTest::newRow("0") << 0.0 << 0 << 0.0;
        QTest::newRow("-0") << -0.0 << 0 << 0.0;
        QTest::newRow("0.5") << 0.5 << 1 << 0.25;
        QTest::newRow("-inf") << -Inf << -1 << -Inf;
    }
    void vorzeichen() {
        QFETCH(double, v);
        QFETCH(int, zeichen);
        QFETCH(double, quadrat);
        QCOMPARE(Vorzeichen(v), zeichen);
        QCOMPARE(VorzeichenQuadrat(v), quadrat);
    }

    void vorzeichenNaN() {
        QCOMPARE(Vorzeichen(NaN), 0);
        QVERIFY(std::isnan(VorzeichenQuadrat(NaN)));
    }
};

QTEST_APPLESS_MAIN(TestGravitation)
#include "test_gravitation.moc"
