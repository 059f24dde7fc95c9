// The panel's number conventions: reading edit texts, the three-decimal form, the angle range.
#include "Grundlagen/Zahlen.h"

#include <QtTest>
#include <cmath>

class TestZahlen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textZuZahl_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("wert");
        QTest::newRow("ganz") << "25" << 25.0;
        QTest::newRow("punkt") << "2.50" << 2.5;
        QTest::newRow("leer") << "" << 0.0;
        QTest::newRow("nur blanks") << "   " << 0.0;
        QTest::newRow("fuehrende blanks") << "  7.25" << 7.25;
        QTest::newRow("plus") << "+3" << 3.0;
        QTest::newRow("minus") << "-0.1" << -0.1;
        QTest::newRow("punkt am ende") << "5." << 5.0;
        QTest::newRow("punkt am anfang") << ".5" << 0.5;
        QTest::newRow("exponent") << "1.5e2" << 150.0;
        QTest::newRow("exponent gross E mit vorzeichen") << "25E-1" << 2.5;
        // Underflow counts as an ordinary zero, whereas the opposite extreme, 1e400, must throw.
        QTest::newRow("unterlauf ist null") << "1e-400" << 0.0;
        // The text breaks the form: all digits so far before the E, as one whole number.
        QTest::newRow("komma") << "2,5" << 2.0;
        // Dropping the form also drops the point: the digits 1, 2 and 5 join to 125, while a
        // comma, as in "2,5", ends the digits at 2.
        QTest::newRow("blank am ende") << "12.5 " << 125.0;
        QTest::newRow("7.5 blank") << "7.5 " << 75.0;
        QTest::newRow("vorzeichen verworfen") << "-3a" << 3.0;
        QTest::newRow("e ohne ziffer") << "1.5e" << 15.0;
        QTest::newRow("e mit vorzeichen ohne ziffer") << "1.5e-" << 15.0;
        QTest::newRow("zweiter punkt") << "1.2.3" << 12.0;
        QTest::newRow("buchstaben") << "abc" << 0.0;
        QTest::newRow("nur vorzeichen") << "-" << 0.0;
        QTest::newRow("nur punkt") << "." << 0.0;
        // A broken form discards the exponent even though it was complete: 12, not 1200000.
        QTest::newRow("exponent verworfen") << "12e5x" << 12.0;
        QTest::newRow("blank davor und danach") << " 4 " << 4.0;
        // Only the first 255 characters count: the breaking 'x' lies beyond them.
        QTest::newRow("255 zeichen") << QString(254, u' ') + "9x" << 9.0;
        // 255 ones are (10^255 - 1) / 9; the missing 1 is far below double precision.
        QTest::newRow("256. zeichen zaehlt nicht")
            << QString(255, u'1') + "x" << std::pow(10.0, 255) / 9;
    }
    void textZuZahl() {
        QFETCH(QString, text);
        QFETCH(double, wert);
        const double ist = TextZuZahl(text);
        // The huge expected value is itself rounded by pow and the division, so a relative error
        // is allowed. For an expected 0, QCOMPARE's tolerance shrinks to nothing, but it does not
        // tell -0.0 from 0.0.
        if (wert > 1e200)
            QVERIFY(std::fabs(ist - wert) / wert < 1e-15);
        else
            QCOMPARE(ist, wert);
    }

    // A comma counts where the reading stops at it, not where something else stopped it first.
    void stopptAmKomma_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("komma");
        QTest::newRow("dezimalkomma") << "7,5" << true;
        QTest::newRow("punkt") << "7.5" << false;
        QTest::newRow("komma vorn") << ",5" << true;
        QTest::newRow("blanks und vorzeichen davor") << "  -7,5" << true;
        QTest::newRow("nach punkt und ziffern") << "7.5,25" << true;
        QTest::newRow("statt exponentziffer") << "1e,5" << true;
        QTest::newRow("nach dem exponenten") << "1e5,3" << true;
        QTest::newRow("ein blank davor") << "7 ,5" << false;
        QTest::newRow("buchstabe davor") << "7a,5" << false;
        QTest::newRow("leer") << "" << false;
        // Only the first 255 characters are read.
        QTest::newRow("als 255. zeichen") << QString(254, u'1') + ",5" << true;
        QTest::newRow("als 256. zeichen") << QString(255, u'1') + ",5" << false;
    }
    void stopptAmKomma() {
        QFETCH(QString, text);
        QFETCH(bool, komma);
        QCOMPARE(StopptAmKomma(text), komma);
    }

    void textZuZahlUeberlauf_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("1e400") << "1e400";
        QTest::newRow("-1e400") << "-1e400";
        // The exponent has 20 digits and exceeds 64 bits; it must still end in the overflow error,
        // not wrap round to some smaller power.
        QTest::newRow("riesiger exponent") << "1e99999999999999999999";
        // The largest double is about 1.797e308.
        QTest::newRow("knapp drueber") << "1.8e308";
        QTest::newRow("mit blanks davor") << "   2E308";
    }
    void textZuZahlUeberlauf() {
        QFETCH(QString, text);
        try {
            TextZuZahl(text);
            QFAIL("no overflow");
        } catch (const TFliesskommaueberlauf& e) {
            // The message holds non-ASCII letters, so what() has to deliver UTF-8.
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Überlauf bei Fließkommaoperation"));
        }
    }

    void dreiDezimalen_data() {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.5") << 2.5 << "2.500";
        QTest::newRow("47.5") << 47.5 << "47.500";
        QTest::newRow("19.99") << 19.99 << "19.990";
        QTest::newRow("0") << 0.0 << "0.000";
        QTest::newRow("negative null") << -0.0 << "-0.000";
        // The minus survives although the digits round to zero.
        QTest::newRow("-0.0004") << -0.0004 << "-0.000";
        QTest::newRow("-0.1") << -0.1 << "-0.100";
        // 2.0625 is exact in binary: a true half, away from zero (printf would give 2.062).
        QTest::newRow("halb weg von null") << 2.0625 << "2.063";
        QTest::newRow("halb negativ") << -2.0625 << "-2.063";
        // 0.0005 is slightly above the half in binary, 1.0005 slightly below.
        QTest::newRow("0.0005") << 0.0005 << "0.001";
        QTest::newRow("1.0005") << 1.0005 << "1.000";
        QTest::newRow("9.9995 liegt darunter") << 9.9995 << "9.999";
        QTest::newRow("uebertrag") << 9.9996 << "10.000";
        // Formatting only rounds: it can show 360.000 for an angle that NormiereWinkel rightly
        // leaves below 360.
        QTest::newRow("359.9999") << 359.9999 << "360.000";
        QTest::newRow("11.2968") << 0.031380207 * 360 << "11.297";
        QTest::newRow("gross") << 1e20 << "100000000000000000000.000";
        QTest::newRow("20.09") << 19.99 + 0.1 << "20.090";
    }
    void dreiDezimalen() {
        QFETCH(double, wert);
        QFETCH(QString, text);
        QCOMPARE(DreiDezimalen(wert), text);
    }

    void normiereWinkel_data() {
        QTest::addColumn<double>("winkel");
        QTest::addColumn<double>("normiert");
        QTest::newRow("-90") << -90.0 << 270.0;
        QTest::newRow("360") << 360.0 << 0.0;
        QTest::newRow("720.5") << 720.5 << 0.5;
        QTest::newRow("725") << 725.0 << 5.0;
        QTest::newRow("359.9999") << 359.9999 << 359.9999;
        QTest::newRow("-720") << -720.0 << 0.0;
        QTest::newRow("-0.1 rundet wie der schritt") << -0.1 << -0.1 + 360.0;
        // -1e-20 + 360 rounds to exactly 360, which is outside the half-open range and has to
        // become 0.
        QTest::newRow("winzig negativ wird 360 dann 0") << -1e-20 << 0.0;
        // Doubles near 1e20 lie 16384 apart, so subtracting 360 changes nothing and a stepping
        // loop would never end. Such values are therefore checked against fmod.
        QTest::newRow("1e20") << 1e20 << std::fmod(1e20, 360.0);
        QTest::newRow("-1e300") << -1e300 << 0.0; // a multiple of 360
        QTest::newRow("-1e20") << -1e20 << std::fmod(-1e20, 360.0) + 360.0;
    }
    void normiereWinkel() {
        QFETCH(double, winkel);
        QFETCH(double, normiert);
        const double ist = NormiereWinkel(winkel);
        QCOMPARE(ist, normiert);
        QVERIFY(ist >= 0.0 && ist < 360.0);
        // -0.0 passes the range check because it equals 0.0, yet DreiDezimalen would print it with
        // a minus. The row -720 covers this: std::fmod(-720, 360) is -0.0. Only a zero input may
        // keep its sign.
        QVERIFY(!std::signbit(ist) || winkel == 0.0);
    }

    // Where the stepping of 360 terminates, the result equals it bit for bit.
    void normiereWinkelWieSchritte() {
        const double proben[] = {-1079.75, -360.0,    -359.999,   -1e-9,    -0.0004,
                                 0.0,      0.5,       359.5,      360.0,    360.5,
                                 1080.25,  12345.678, -12345.678, 1e6 + 0.1};
        for (double w : proben) {
            double schritt = w;
            while (schritt < 0) schritt += 360;
            while (schritt >= 360) schritt -= 360;
            // Plain == is deliberate, as QCOMPARE would accept nearly equal doubles; 17 digits
            // identify the failing sample exactly.
            QVERIFY2(NormiereWinkel(w) == schritt, qPrintable(QString::number(w, 'g', 17)));
            QCOMPARE(std::signbit(NormiereWinkel(w)), std::signbit(schritt));
        }
    }
};

// The tests need no window system, so a core application suffices. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestZahlen)
#include "test_zahlen.moc"
