// The shared random generator and the rounding rule.
#include "Grundlagen/Runden.h"
#include "Grundlagen/Uhr.h"
#include "Grundlagen/Zufall.h"

#include <QtTest>
#include <ctime>

// Pins the random generator, its clock-based seed and the rounding rule to fixed values, so a
// change in any sequence or edge case shows. The generator's state is the global Zufallskeim,
// which each test sets before drawing. The clock can be overridden globally too, so the test that
// does so lifts the override before the last test, which waits for real ticks.
class TestZufall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A zone far from UTC, set before the clock is first read, so local time is told apart.
    void initTestCase() {
        // POSIX counts offsets westward, so the minus sign puts this zone 5:30 ahead of UTC.
        qputenv("TZ", "XYZ-05:30");
        tzset();
    }

    void uhrZeigtOrtszeit() {
        const auto uhr = Uhr::MillisekundeDesTages(Uhr::Uhrzeit());
        const auto qt = QTime::currentTime().msecsSinceStartOfDay();
        const auto utc = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
        // Distance around the clock face, so a midnight between two readings does no harm:
        // 86399900 and 100 are 200 ms apart, not 86399800.
        const auto abstand = [](int a, int b) {
            const int d = std::abs(a - b) % 86400000;
            return std::min(d, 86400000 - d);
        };
        QVERIFY2(abstand(uhr, qt) < 1000, qPrintable(QStringLiteral("%1 %2").arg(uhr).arg(qt)));
        // The real offset is 5.5 hours; a clock returning UTC would give almost 0 here.
        QVERIFY(abstand(uhr, utc) > 5 * 3600000);
    }

    void sternfeldBeginntFest() {
        Zufallskeim = 0;
        const int erwartet[3][2] = {{50, 0}, {324, 1033}, {1074, 327}};
        for (const auto& stern : erwartet) {
            // y must be drawn before x: from seed 0 the first draw gives the 0 and the second the
            // 50 of the first star.
            const int y = Zufallszahl(1200);
            const int x = Zufallszahl(1600);
            QCOMPARE(x, stern[0]);
            QCOMPARE(y, stern[1]);
        }
    }

    void zufallszahlEinsIstNull() {
        Zufallskeim = 0xFFFFFFFFu;
        for (int k = 0; k < 100; ++k) QCOMPARE(Zufallszahl(1), 0);
    }

    void zufallswertImIntervall() {
        Zufallskeim = 0;
        QCOMPARE(Zufallswert(), 1.0 / 4294967296.0);
        Zufallskeim = 0xFFFFFFFFu;
        for (int k = 0; k < 1000; ++k) {
            const double w = Zufallswert();
            QVERIFY(w >= 0.0 && w < 1.0);
        }
    }

    void keimAusUhrzeit() {
        QCOMPARE(KeimAusTageszeit(0, 0, 0, 0), 0u);
        // 13:45:12.345 is 49512345 ms after midnight.
        QCOMPARE(KeimAusTageszeit(13, 45, 12, 345), ((13u * 60 + 45) * 60 + 12) * 1000 + 345);
        QCOMPARE(KeimAusTageszeit(23, 59, 59, 999), 86399999u);
        // 2026-12-22 13:45:12.345 local, as a clock reading in days.
        Uhr::SetzeTestzeit(46378.0 + (13 * 3600 + 45 * 60 + 12.345) / 86400.0);
        ZufallskeimAusUhrzeit();
        QCOMPARE(Zufallskeim, ((13u * 60 + 45) * 60 + 12) * 1000 + 345);
        // A negative value ends the override; with a frozen clock the tick loop further down would
        // never finish.
        Uhr::SetzeTestzeit(-1);
    }

    void rundenHalbZuGerade_data() {
        QTest::addColumn<double>("wert");
        QTest::addColumn<qint64>("erwartet");
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("3.5") << 3.5 << qint64(4);
        QTest::newRow("-2.5") << -2.5 << qint64(-2);
        // The tie arises from arithmetic: 90.5 goes down to the even 90, as 210.5 below goes to
        // 210.
        QTest::newRow("100.5-10") << 100.5 - 10 << qint64(90);
        QTest::newRow("200.5+10") << 200.5 + 10 << qint64(210);
        QTest::newRow("2.5000001") << 2.5000001 << qint64(3);
        // The largest double below 0.5; adding 0.5 and truncating would wrongly give 1.
        QTest::newRow("knapp unter einhalb") << 0.49999999999999994 << qint64(0);
        QTest::newRow("-0.5") << -0.5 << qint64(0);
        QTest::newRow("-1.5") << -1.5 << qint64(-2);
        QTest::newRow("2^52-0.5") << 4503599627370495.5 << qint64(4503599627370496);
        QTest::newRow("-(2^52-1.5)") << -4503599627370494.5 << qint64(-4503599627370494);
        QTest::newRow("2^53+2") << 9007199254740994.0 << qint64(9007199254740994);
        QTest::newRow("unter 2^63") << 9.2233720368547738e18 << qint64(9223372036854773760);
        // 2^63 is one more than qint64 holds, so the result saturates; NaN yields the minimum.
        QTest::newRow("2^63") << 9.2233720368547758e18 << std::numeric_limits<qint64>::max();
        QTest::newRow("-2^63") << -9.2233720368547758e18 << std::numeric_limits<qint64>::min();
        QTest::newRow("riesig") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("-riesig") << -1e300 << std::numeric_limits<qint64>::min();
        QTest::newRow("nan") << std::nan("") << std::numeric_limits<qint64>::min();
    }
    void rundenHalbZuGerade() {
        QFETCH(double, wert);
        QFETCH(qint64, erwartet);
        QCOMPARE(qint64(Runden(wert)), erwartet);
    }

    void uhrTaktetUndIstMonoton() {
        const double a = Uhr::Uhrzeit();
        QVERIFY(a > 40000.0); // after 2009
        const auto ms = Uhr::MillisekundeDesTages(a);
        QVERIFY(ms >= 0 && ms < 86400000);
        // Readings change in whole ticks: within one tick two readings are equal.
        double b = Uhr::Uhrzeit();
        while (b == a) b = Uhr::Uhrzeit();
        // The loop ends on any change, so this is what rules out a backward step.
        QVERIFY(b > a);
        QVERIFY((b - a) * 86400000.0 < 100.0);
    }
};

QTEST_GUILESS_MAIN(TestZufall)
#include "test_zufall.moc"
