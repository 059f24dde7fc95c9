// Real flight and debris threads in the test's event loop: they run to their end, Abbruch
// stops them all, and the program's end stops whatever still runs.
#include "RaumschiffThreads/Raumschiff.h"
#include "RaumschiffThreads/Truemmer.h"
#include "Testumgebung.h"
#include "Universum/F_Universum.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <atomic>

namespace {

// Fires the current player's shot with the given edit texts.
void feuere(const QString& v, const QString& phi) {
    F_Universum->b_v0->setText(v);
    F_Universum->b_phi0->setText(phi);
    F_Universum->b_neueschiffeClick();
}

std::size_t lebende() {
    return F_Universum->Verteiler().Anzahl();
}

// Counts the warnings Qt prints, such as a thread destroyed while still running.
std::atomic<int> warnungen{0};
QtMessageHandler vorigerHandler = nullptr;
void zaehleWarnungen(QtMsgType typ, const QMessageLogContext& ort, const QString& text) {
    if (typ != QtDebugMsg && typ != QtInfoMsg) ++warnungen;
    if (vorigerHandler) vorigerHandler(typ, ort, text);
}

} // namespace

class TestThreads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { vorigerHandler = qInstallMessageHandler(zaehleWarnungen); }
    void init() { warnungen = 0; }
    void cleanup() { QCOMPARE(warnungen.load(), 0); }

    // Shots straight into a planet: each flight ends, counts itself out and is deleted.
    void fluegeEnden() {
        Spielumgebung umgebung;
        flaeche().SetzeGroesse(QSize(800, 600));
        meldeAn(1, 100, 300);
        setzePlanet(1, 300, 300, 30);
        for (int k = 0; k < 20; ++k) {
            aktuellerSpieler = 1;
            feuere(QStringLiteral("5"), QStringLiteral("0"));
        }
        QCOMPARE(lebende(), std::size_t(20));
        QTRY_COMPARE_WITH_TIMEOUT(lebende(), std::size_t(0), 10000);
        QCOMPARE(RaketenImOrbit, 0);
        QCOMPARE(F_Universum->Statustext(0), QStringLiteral("0 Raketen im Orbit"));
        QCOMPARE(Trefferplanet, 0);
    }

    // A shot that hits a station: the station falls, its cloud runs to its end as well.
    void trefferMitWolke() {
        Spielumgebung umgebung;
        flaeche().SetzeGroesse(QSize(800, 600));
        meldeAn(1, 100, 300);
        meldeAn(2, 115, 300);
        // Both stations inside one planet: the first step touches it and hits station 2,
        // whose debris touches the planet at once.
        setzePlanet(1, 112, 300, 20);
        aktuellerSpieler = 1;
        feuere(QStringLiteral("3"), QStringLiteral("0"));
        QTRY_COMPARE_WITH_TIMEOUT(lebende(), std::size_t(0), 10000);
        QVERIFY(!Spieler[2].aktiv);
        QCOMPARE(Spieler[1].Punkte, 20);
        QCOMPARE(F_Universum->Statustext(1),
                 QStringLiteral("Spieler grün wurde von Spieler rot getroffen. (20 Punkte für "
                                "Spieler rot)"));
        QCOMPARE(RaketenImOrbit, 0);
        F_Universum->tim_auswertung->stop();
    }

    void wolkenEnden_data() {
        QTest::addColumn<double>("vx");
        QTest::addColumn<int>("planetradius");
        QTest::newRow("alle Teile beruehren den Planeten im ersten Schritt") << 1.0 << 40;
        QTest::newRow("extreme Geschwindigkeit: aus dem Feld im zweiten") << 1e300 << 10;
    }
    void wolkenEnden() {
        QFETCH(double, vx);
        QFETCH(int, planetradius);
        Spielumgebung umgebung;
        flaeche().SetzeGroesse(QSize(800, 600));
        setzePlanet(1, 400, 300, planetradius);
        for (int k = 0; k < 10; ++k) {
            auto* wolke = new TTruemmer(&F_Universum->Runde(), F_Universum->Verteiler(),
                                        F_Universum->Flaeche(), Farbe::Gelb, vx, 0, 400, 300);
            QObject::connect(wolke, &QThread::finished, &F_Universum->Runde(),
                             &TRunde::TruemmerEnde);
            wolke->start();
        }
        QTRY_COMPARE_WITH_TIMEOUT(lebende(), std::size_t(0), 10000);
    }

    // Without planets nothing ends by itself; Abbruch ends every flight and cloud.
    void abbruchBeendetAlle() {
        Spielumgebung umgebung;
        flaeche().SetzeGroesse(QSize(800, 600));
        meldeAn(1, 100, 300);
        meldeAn(2, 700, 300);
        for (int k = 0; k < 10; ++k) {
            aktuellerSpieler = 1 + k % 2;
            feuere(QStringLiteral("0.01"), QString::number(k * 36));
        }
        for (int k = 0; k < 5; ++k) {
            auto* wolke = new TTruemmer(&F_Universum->Runde(), F_Universum->Verteiler(),
                                        F_Universum->Flaeche(), Farbe::Aqua, 5, 0, 400, 300);
            QObject::connect(wolke, &QThread::finished, &F_Universum->Runde(),
                             &TRunde::TruemmerEnde);
            wolke->start();
        }
        QTRY_COMPARE_WITH_TIMEOUT(RaketenImOrbit, 10, 5000);
        QTest::qWait(100);
        QCOMPARE(lebende(), std::size_t(15));
        Abbruch = true;
        QTRY_COMPARE_WITH_TIMEOUT(lebende(), std::size_t(0), 5000);
        QCOMPARE(RaketenImOrbit, 0);
        QCOMPARE(F_Universum->Statustext(0), QStringLiteral("0 Raketen im Orbit"));
    }

    // What a step let through is shown in the battlefield's error box, as a handler's error.
    void schrittfehlerInDerFehlerbox() {
        Spielumgebung umgebung;
        Q_EMIT F_Universum->Verteiler().Schrittfehler(QStringLiteral("Kaputt"));
        QCOMPARE(umgebung.fehler, QStringList{QStringLiteral("Kaputt.")});
    }

    // The program's end with flights and clouds under way: the windows go at once, every
    // thread with them, without a warning.
    void programmendeMitLaufendenThreads_data() {
        QTest::addColumn<bool>("schliessen");
        QTest::newRow("Fenster geschlossen, dann zerstoert") << true;
        QTest::newRow("Fenster zerstoert ohne Schliessen") << false;
    }
    void programmendeMitLaufendenThreads() {
        QFETCH(bool, schliessen);
        Spielumgebung umgebung;
        F_Universum->show();
        flaeche().SetzeGroesse(QSize(800, 600));
        meldeAn(1, 100, 300);
        for (int k = 0; k < 100; ++k) {
            aktuellerSpieler = 1;
            feuere(QStringLiteral("0.01"), QString::number(k * 3.6));
        }
        for (int k = 0; k < 10; ++k) {
            auto* wolke = new TTruemmer(&F_Universum->Runde(), F_Universum->Verteiler(),
                                        F_Universum->Flaeche(), Farbe::Weiss, 5, 0, 400, 300);
            QObject::connect(wolke, &QThread::finished, &F_Universum->Runde(),
                             &TRunde::TruemmerEnde);
            wolke->start();
        }
        QTRY_COMPARE_WITH_TIMEOUT(RaketenImOrbit, 100, 5000);
        QTest::qWait(50);
        const QPointer<TF_Universum> schlachtfeld = F_Universum;
        QElapsedTimer uhr;
        uhr.start();
        if (schliessen) F_Universum->close();
        umgebung.fenster.reset();
        const auto ms = uhr.elapsed();
        qInfo("Programmende mit 100 Fluegen und 10 Wolken: %lld ms", static_cast<long long>(ms));
        QVERIFY(ms < 1000); // 100 ms is the benchmark's figure; sanitizers are slower
        QVERIFY(schlachtfeld.isNull());
        QCoreApplication::processEvents(); // nothing left that names a deleted object
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Stopping only waits: the stopped threads stay with the round, their parent, until
    // it goes, and the register forgets each one as it is deleted.
    void beendenWartetNurLoeschtNicht() {
        Spielumgebung umgebung;
        flaeche().SetzeGroesse(QSize(800, 600));
        meldeAn(1, 100, 300);
        aktuellerSpieler = 1;
        feuere(QStringLiteral("0.01"), QStringLiteral("90"));
        auto* wolke = new TTruemmer(&F_Universum->Runde(), F_Universum->Verteiler(),
                                    F_Universum->Flaeche(), Farbe::Weiss, 5, 0, 400, 300);
        QObject::connect(wolke, &QThread::finished, &F_Universum->Runde(), &TRunde::TruemmerEnde);
        wolke->start();
        QTRY_COMPARE_WITH_TIMEOUT(RaketenImOrbit, 1, 5000);
        QList<QPointer<QThread>> threads;
        for (QThread* t : F_Universum->Verteiler().Threads()) threads << t;
        QCOMPARE(threads.size(), 2);
        F_Universum->BeendeAlleThreads();
        for (const auto& t : threads) {
            QVERIFY(t);
            QVERIFY(t->isFinished());
            QCOMPARE(t->parent(), &F_Universum->Runde());
        }
        delete threads[0].data();
        QCOMPARE(lebende(), std::size_t(1));
        umgebung.fenster.reset();
        QVERIFY(!threads[1]);
    }

    // Windows created and destroyed again and again with threads running each time.
    void fensterImmerWieder() {
        for (int runde = 0; runde < 20; ++runde) {
            Spielumgebung umgebung;
            flaeche().SetzeGroesse(QSize(400, 300));
            meldeAn(1, 100, 150);
            setzePlanet(1, 300, 150, 20);
            for (int k = 0; k < 5; ++k) {
                aktuellerSpieler = 1;
                feuere(QStringLiteral("2"), QString::number(k * 72));
            }
            auto* wolke = new TTruemmer(&F_Universum->Runde(), F_Universum->Verteiler(),
                                        F_Universum->Flaeche(), Farbe::Rot, 1, 0, 100, 150);
            QObject::connect(wolke, &QThread::finished, &F_Universum->Runde(),
                             &TRunde::TruemmerEnde);
            wolke->start();
            QTest::qWait(runde % 3 * 5);
        }
    }
};

VORLANTH_TEST_MAIN(TestThreads)
#include "test_threads.moc"
