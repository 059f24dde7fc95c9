// When a joiner shows the host's announcements: delayed behind the host's clock, in the order
// they came.
#include "Netz/Zeitplan.h"

#include <QtTest>

namespace {

// "A uhr @ ankunft": a launch the host timed at uhr; "Z @ ankunft": a turn, untimed.
TNachricht nachricht(const QString& art, std::int64_t uhr) {
    if (art == u"A") return TAbschuss{1, 1, 1.0, 2.0, uhr};
    if (art == u"F") return TFlugende{1, 10, 0, uhr};
    return TZug{2};
}

} // namespace

class TestNetzzeitplan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void faelligkeit_data() {
        QTest::addColumn<qint64>("versatz");      // host clock minus this PC's
        QTest::addColumn<QStringList>("ankunft"); // in arrival order
        QTest::addColumn<QList<qint64>>("faellig");
        // Delay 300.
        QTest::newRow("Abschuss, auf dieser Uhr verzoegert")
            << qint64(0) << QStringList{"A 1000 @ 1050"} << QList<qint64>{1300};
        QTest::newRow("die Uhr des Gastgebers geht vor")
            << qint64(5000) << QStringList{"A 6000 @ 1050"} << QList<qint64>{1300};
        QTest::newRow("ein Zug folgt dem Schuss, der ihn weitergab")
            << qint64(0) << QStringList{"A 1000 @ 1050", "Z @ 1060"} << QList<qint64>{1300, 1300};
        QTest::newRow("ungezeitet und allein: sofort")
            << qint64(0) << QStringList{"Z @ 1060"} << QList<qint64>{1060};
        // A late message is shown late, and what came after it is not put before it.
        QTest::newRow("spaet angekommen")
            << qint64(0) << QStringList{"A 1000 @ 1500", "Z @ 1500"} << QList<qint64>{1500, 1500};
        QTest::newRow("nie vor der vorigen")
            << qint64(0) << QStringList{"F 2000 @ 2010", "A 1500 @ 2020"}
            << QList<qint64>{2300, 2300};
    }
    void faelligkeit() {
        QFETCH(qint64, versatz);
        QFETCH(QStringList, ankunft);
        QFETCH(QList<qint64>, faellig);
        TZeitplan plan(300);
        plan.SetzeVersatz(versatz);
        QList<int> typen;
        for (const QString& a : ankunft) {
            const QStringList w = a.split(u' ');
            const std::int64_t uhr = w[1] == u"@" ? 0 : w[1].toLongLong();
            plan.Reihe(nachricht(w[0], uhr), w.last().toLongLong());
            typen << Nachrichtentyp(nachricht(w[0], uhr));
        }
        for (qsizetype k = 0; k < faellig.size();) {
            const qint64 t = faellig[k];
            QCOMPARE(plan.NaechsteFaelligkeit().value_or(-1), t);
            // Nothing a microsecond early; then exactly the messages due at that moment, in
            // their order.
            QVERIFY(plan.Faellige(t - 1).empty());
            for (const TNachricht& n : plan.Faellige(t)) {
                QVERIFY(k < faellig.size() && faellig[k] == t);
                QCOMPARE(Nachrichtentyp(n), typen[k]);
                ++k;
            }
        }
        QVERIFY(plan.Leer());
        QVERIFY(!plan.NaechsteFaelligkeit());
    }
};

QTEST_GUILESS_MAIN(TestNetzzeitplan)
#include "test_netzzeitplan.moc"
