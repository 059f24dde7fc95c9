// The flight pace on the real clock: a paced flight takes its steps at Flugtakt a second,
// catches up after a stall, follows a switch of the pace in the air, and flies the same path
// with the same score in both modes.
#include "RaumschiffThreads/Raumschiff.h"
#include "Testumgebung.h"
#include "Universum/F_Universum.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <vector>

namespace {

constexpr double Takt = TSchrittverteiler::Flugtakt;

// A slow shot of slot 1 with no planet to end it: it flies until Abbruch. The newest flight.
TRaumschiff* endloserFlug() {
    meldeAn(1, 400, 300);
    aktuellerSpieler = 1;
    F_Universum->b_v0->setText(QStringLiteral("0.01"));
    F_Universum->b_phi0->setText(QStringLiteral("0"));
    F_Universum->b_neueschiffeClick();
    const auto threads = F_Universum->Verteiler().Threads();
    return threads.empty() ? nullptr : qobject_cast<TRaumschiff*>(threads.back());
}

// Ends every flight and cloud and waits until they are gone.
void beendeAlle() {
    Abbruch = true;
    QVERIFY(LaufeSchleife(10000, [] { return F_Universum->Verteiler().Anzahl() == 0; }));
}

std::size_t fluege() {
    std::size_t n = 0;
    for (QThread* t : F_Universum->Verteiler().Threads())
        n += qobject_cast<TRaumschiff*>(t) != nullptr;
    return n;
}

// Whether n steps in sekunden keep the pace: no more than were due by then and zugabe, and
// none missing beyond the last 0.15 s.
bool imTakt(double n, double sekunden, double zugabe) {
    return n <= sekunden * Takt + zugabe && n >= (sekunden - 0.15) * Takt;
}

struct TErgebnis {
    QImage bild;
    int punkte = 0;
    QString meldung;
};

} // namespace

class TestFlugtempo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // N steps take N / Flugtakt seconds: never less, and not much more even on a busy machine.
    void schritteImTakt() {
        Spielumgebung umgebung;
        flaeche().SetzeGroesse(QSize(800, 600));
        QElapsedTimer uhr;
        uhr.start();
        TRaumschiff* flug = endloserFlug();
        QVERIFY(flug);
        constexpr std::uint64_t n = 128;
        QVERIFY(LaufeSchleife(10000, [&] { return flug->Schrittzahl >= n; }));
        const double sekunden = uhr.nsecsElapsed() / 1e9;
        QVERIFY2(sekunden >= (n - 1) / Takt, qPrintable(QString::number(sekunden)));
        QVERIFY2(sekunden <= n / Takt + 0.4, qPrintable(QString::number(sekunden)));
        QCOMPARE(RaketenImOrbit, 1);
        beendeAlle();
    }

    // A stall of the user-interface thread is caught up at once: the count follows the time
    // since the launch, not since the stall.
    void holtNachEinemStauAuf() {
        Spielumgebung umgebung;
        flaeche().SetzeGroesse(QSize(800, 600));
        QElapsedTimer uhr;
        uhr.start();
        TRaumschiff* flug = endloserFlug();
        QVERIFY(flug);
        LaufeSchleife(100);
        QThread::msleep(300);
        LaufeSchleife(200);
        const double sekunden = uhr.nsecsElapsed() / 1e9;
        const double schritte = double(flug->Schrittzahl);
        // Without the catch-up the stall's 77 steps would be missing.
        QVERIFY2(imTakt(schritte, sekunden, 1), qPrintable(QString::number(schritte)));
        beendeAlle();
    }

    // F5 in the air: unpaced from the next step on, and paced again from where the flight is,
    // without waiting for the schedule that the unpaced steps ran ahead of.
    void wechselImFlug() {
        Spielumgebung umgebung;
        flaeche().SetzeGroesse(QSize(800, 600));
        TRaumschiff* flug = endloserFlug();
        QVERIFY(flug);
        LaufeSchleife(50);
        QTest::keyClick(F_Universum->b_v0, Qt::Key_F5); // the edits let it through
        QVERIFY(F_Universum->Verteiler().FlugtempoSofort());
        QCOMPARE(F_Universum->Statustext(1), QStringLiteral("Flugtempo: sofort"));
        const std::uint64_t vorher = flug->Schrittzahl;
        LaufeSchleife(200);
        const std::uint64_t sofort = flug->Schrittzahl - vorher;
        QVERIFY2(sofort > 4 * 0.2 * Takt, qPrintable(QString::number(sofort)));
        // The time counts from before the key: all that the switch does lies inside it.
        const std::uint64_t zurueck = flug->Schrittzahl;
        QElapsedTimer uhr;
        uhr.start();
        QTest::keyClick(F_Universum, Qt::Key_F5);
        QCOMPARE(F_Universum->Statustext(1), QStringLiteral("Flugtempo: normal"));
        LaufeSchleife(400);
        const double sekunden = uhr.nsecsElapsed() / 1e9;
        const double normal = double(flug->Schrittzahl - zurueck);
        QVERIFY2(imTakt(normal, sekunden, 2), qPrintable(QString::number(normal)));
        beendeAlle();
    }

    // Abbruch set while paced flights sleep: they end without another step, so the next
    // round's picture gets no stroke of theirs. Only a request already waiting for the
    // user-interface thread still runs, which for 20 flights at this pace is rarely more
    // than one or two.
    void abbruchImSchlaf() {
        Spielumgebung umgebung;
        flaeche().SetzeGroesse(QSize(800, 600));
        std::vector<TRaumschiff*> alle;
        for (int k = 0; k < 20; ++k) alle.push_back(endloserFlug());
        QVERIFY(LaufeSchleife(10000, [&] {
            return std::all_of(alle.begin(), alle.end(),
                               [](TRaumschiff* r) { return r && r->Schrittzahl > 10; });
        }));
        // The flights are kept past their end (the battlefield, their parent, deletes them
        // later), so that their counts can be read here once they have ended.
        std::uint64_t vorher = 0;
        for (TRaumschiff* r : alle) {
            QObject::disconnect(r, &QThread::finished, &F_Universum->Runde(),
                                &TRunde::RaumschiffEnde);
            vorher += r->Schrittzahl;
        }
        Abbruch = true;
        QVERIFY(LaufeSchleife(10000, [&] {
            return std::all_of(alle.begin(), alle.end(),
                               [](TRaumschiff* r) { return r->isFinished(); });
        }));
        std::uint64_t nachher = 0;
        for (TRaumschiff* r : alle) nachher += r->Schrittzahl;
        QVERIFY2(nachher - vorher < 10, qPrintable(QString::number(nachher - vorher)));
    }

    // The same launch paced and unpaced: the same strokes, score and message. The shot swings
    // round planet 1 before it reaches the target.
    void gleicheBahnInBeidenModi_data() {
        QTest::addColumn<bool>("mitStation");
        QTest::newRow("in einen Planeten") << false;
        QTest::newRow("in eine Station") << true;
    }
    void gleicheBahnInBeidenModi() {
        QFETCH(bool, mitStation);
        const QPoint ziel(500, 506);
        const auto flugIm = [&](bool sofort, TErgebnis& e) {
            Spielumgebung umgebung;
            flaeche().SetzeGroesse(QSize(800, 600));
            F_Universum->Verteiler().SetzeFlugtempoSofort(sofort);
            meldeAn(1, 100, 300);
            setzePlanet(1, 400, 360, 25, 1);
            setzePlanet(2, 650, 450, 30, 2);
            if (mitStation)
                meldeAn(2, ziel.x(), ziel.y());
            else
                setzePlanet(3, ziel.x(), ziel.y(), 10, 3);
            aktuellerSpieler = 1;
            F_Universum->b_v0->setText(QStringLiteral("3"));
            F_Universum->b_phi0->setText(QStringLiteral("5"));
            F_Universum->b_neueschiffeClick();
            QVERIFY(LaufeSchleife(20000, [] { return fluege() == 0; }));
            e.bild = flaeche().Bild().copy();
            e.punkte = Spieler[1].Punkte;
            e.meldung = F_Universum->Statustext(1);
            if (mitStation) QVERIFY(!Spieler[2].aktiv);
            F_Universum->tim_auswertung->stop();
            beendeAlle();
        };
        TErgebnis sofort, normal;
        flugIm(true, sofort);
        flugIm(false, normal);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(normal.punkte, mitStation ? 20 : 0);
        QCOMPARE(normal.punkte, sofort.punkte);
        QCOMPARE(normal.meldung, sofort.meldung);
        QImage a = normal.bild, b = sofort.bild;
        if (mitStation) {
            // The debris moves with the clock, not with the flight.
            QPainter pa(&a), pb(&b);
            const QRect wolke(ziel - QPoint(30, 30), QSize(61, 61));
            pa.fillRect(wolke, Qt::black);
            pb.fillRect(wolke, Qt::black);
        }
        QCOMPARE(a, b);
        // The trail ran past the shooter's station to the target.
        QCOMPARE(ausQRgb(a.pixel(300, 294)), Farbe::Spurgrau);
    }
};

VORLANTH_TEST_MAIN(TestFlugtempo)
#include "test_flugtempo.moc"
