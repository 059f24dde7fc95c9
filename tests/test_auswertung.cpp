// The round's end: ranking, list lines, the evaluation window and the round-end timer.
#include "Auswertungsunit/Auswertung.h"
#include "Auswertungsunit/Rangliste.h"
#include "Grundlagen/Klang.h"
#include "Testumgebung.h"
#include "Universum/F_Universum.h"

#include <QListWidget>
#include <QPushButton>
#include <QWindow>
#include <atomic>
#include <thread>
#include <utility>

using Fuenf = QList<int>; // values for slots 1..5

namespace {

// Index 0 stays 0, because the tables here count slots from 1: werte[0] lands in t[1] and werte[4]
// in t[5]. The list must hold at least five values, since the loop reads five.
std::array<std::int32_t, 6> alsTabelle(const Fuenf& werte) {
    std::array<std::int32_t, 6> t{};
    for (int i = 1; i <= 5; ++i) t[std::size_t(i)] = werte[i - 1];
    return t;
}

// A round about to be evaluated: named slots, their round points and who is still in play.
void richteRundeEin(const QStringList& namen, const Fuenf& punkte, const Fuenf& gesamt,
                    const Fuenf& aktiv, int amZug) {
    // Counted anew from the flags, so that Spieleranzahl agrees with the aktiv fields set below:
    // flags 1, 1, 0, 0, 0 give 2.
    Spieleranzahl = 0;
    for (int i = 1; i <= 5; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        s.Name = namen[i - 1];
        s.Farbe = Slotvorgaben[std::size_t(i)].farbe;
        s.Punkte = punkte[i - 1];
        s.Gesamtpunkte = gesamt[i - 1];
        s.aktiv = aktiv[i - 1] != 0;
        // Different values per slot make a mix-up visible: slot 4 gets v0 6 and phi0 40, which
        // weiter() looks for after the new round has begun.
        s.v0 = 2 + i;
        s.phi0 = s.phiGezeichnet = 10 * i;
        Spieleranzahl += s.aktiv;
    }
    aktuellerSpieler = amZug;
}

// Reads the rows back from the widget from top to bottom, so the tests compare what the window
// really lists and in which order.
QStringList listenzeilen() {
    QStringList zeilen;
    for (int i = 0; i < Auswertung->b_highscoreliste->count(); ++i)
        zeilen << Auswertung->b_highscoreliste->item(i)->text();
    return zeilen;
}

} // namespace

class TestAuswertung : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rangfolge_data() {
        QTest::addColumn<Fuenf>("gesamt");
        QTest::addColumn<Fuenf>("plaetze");
        // plaetze[k] is the slot at rank k + 1, not the rank of a slot. Equal totals have a fixed
        // order too, and it is not simply slot order: 10, 20, 20, 0, 0 must give 3, 2, 1, 4, 5,
        // where a stable descending sort would give 2, 3, 1, 4, 5 and fail.
        QTest::newRow("zwei gleiche vorn") << Fuenf{10, 20, 20, 0, 0} << Fuenf{3, 2, 1, 4, 5};
        QTest::newRow("einer vorn") << Fuenf{0, 0, 42, 0, 0} << Fuenf{3, 2, 1, 4, 5};
        // The zeros rank above -17, and their order among themselves depends on the other totals:
        // they come out as 2, 5, 4 here, but as 5, 2, 3, 4 in "nur einer negativ".
        QTest::newRow("negativ hinten") << Fuenf{-17, 0, 42, 0, 0} << Fuenf{3, 2, 5, 4, 1};
        QTest::newRow("alle gleich") << Fuenf{7, 7, 7, 7, 7} << Fuenf{1, 2, 3, 4, 5};
        QTest::newRow("alle null") << Fuenf{0, 0, 0, 0, 0} << Fuenf{1, 2, 3, 4, 5};
        QTest::newRow("nur einer negativ") << Fuenf{-17, 0, 0, 0, 0} << Fuenf{5, 2, 3, 4, 1};
        QTest::newRow("alle negativ") << Fuenf{-5, -1, -3, -2, -4} << Fuenf{2, 4, 3, 5, 1};
        QTest::newRow("aufsteigend") << Fuenf{1, 2, 3, 4, 5} << Fuenf{5, 4, 3, 2, 1};
        // The extremes catch a comparison by subtraction: INT32_MAX - INT32_MIN does not fit into
        // 32 bits.
        QTest::newRow("Grenzwerte")
            << Fuenf{INT32_MIN, INT32_MAX, 0, -1, 1} << Fuenf{2, 5, 3, 4, 1};
    }
    void rangfolge() {
        QFETCH(Fuenf, gesamt);
        QFETCH(Fuenf, plaetze);
        const auto platz = Rangfolge(alsTabelle(gesamt));
        QCOMPARE((Fuenf{platz[1], platz[2], platz[3], platz[4], platz[5]}), plaetze);
    }

    void listenzeile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("punkte");
        QTest::addColumn<int>("gesamt");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("Beispiel") << "Spieler rot" << 62 << 104
                                  << "Spieler rot" + QString(3, ' ') + "  62" + "      104";
        QTest::newRow("negativ") << "A" << -17 << -17
                                 << "A" + QString(13, ' ') + " -17" + "      -17";
        QTest::newRow("zwoelf Zeichen")
            << "Zwölfzeichen" << 0 << 0
            << "Zwölfzeichen" + QString(5, ' ') + "0" + QString(8, ' ') + "0";
        QTest::newRow("zu breit") << "B" << -1000 << 1234567890
                                  << "B" + QString(13, ' ') + "-1000" + "1234567890";
        QTest::newRow("Feld genau voll")
            << "C" << 9999 << -99999999 << "C" + QString(13, ' ') + "9999" + "-99999999";
        QTest::newRow("nur Leerzeichen") << "  " << 42 << 42 << QString(14, ' ') + "  42       42";
        QTest::newRow("ohne Namen") << "" << 5 << 17 << "-";
        // Padded by characters as seen: the point columns stay in place.
        QTest::newRow("emoji") << "Tom😀" << 1 << 2
                               << "Tom😀" + QString(10, ' ') + "   1" + "        2";
        QTest::newRow("akzent") << "Rene\u0301" << 1 << 2
                                << "Rene\u0301" + QString(10, ' ') + "   1" + "        2";
        // Set apart, so that the numbers after it are not drawn into its direction; padded by
        // what is seen.
        QTest::newRow("rechts nach links")
            << "שלום" << 397 << 1234
            << "\u2068שלום\u2069" + QString(10, ' ') + " 397" + "     1234";
    }
    void listenzeile() {
        QFETCH(QString, name);
        QFETCH(int, punkte);
        QFETCH(int, gesamt);
        QFETCH(QString, zeile);
        QCOMPARE(Listenzeile(name, punkte, gesamt), zeile);
    }

    // As the list shows a row: the points stay in their columns whatever the name's script.
    void rangzeileStehtInReihe_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("lateinisch") << "Spieler rot";
        QTest::newRow("hebräisch") << "שלום";
        QTest::newRow("arabisch") << "سلام";
        QTest::newRow("hebräisch mit ziffern") << "שלום 12";
        QTest::newRow("lateinisch, dann hebräisch") << "Jan שלום";
        QTest::newRow("umgekehrt getippt") << BereinigeNamen("\u202EJan\u200F");
    }
    void rangzeileStehtInReihe() {
        QFETCH(QString, name);
        Spielumgebung umgebung;
        const QString zeile = Listenzeile(name, 397, 1234);
        QVERIFY2(StehtInReihe(zeile, Auswertung->b_highscoreliste->font()), qPrintable(zeile));
    }

    // Opening the window: bonus, totals, ranking, message; the timer is off afterwards.
    void auswerten_data() {
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<Fuenf>("punkte");
        QTest::addColumn<Fuenf>("gesamtVorher");
        QTest::addColumn<Fuenf>("aktiv");
        QTest::addColumn<int>("amZug");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<Fuenf>("gesamtNachher");
        QTest::addColumn<QStringList>("zeilen");

        const QString zwoelf = QStringLiteral("Zwölfzeichen");
        QTest::newRow("Sieger mit Bonus")
            << QStringList{"Spieler rot", zwoelf, "", "Spieler blau", ""} << Fuenf{20, 0, 0, -17, 0}
            << Fuenf{42, 10, 0, 5, 0} << Fuenf{1, 0, 0, 0, 0} << 1
            << "Spieler rot hat überlebt! (42 Bonuspunkte)" << Fuenf{104, 10, 0, -12, 0}
            << QStringList{"Spieler rot" + QString(5, ' ') + "62" + QString(6, ' ') + "104",
                           zwoelf + QString(5, ' ') + "0" + QString(7, ' ') + "10", "-", "-",
                           "Spieler blau" + QString(3, ' ') + "-17" + QString(6, ' ') + "-12"};
        // The one who hit their own station loses 17; the other holds the turn and survives.
        QTest::newRow("Eigentreffer")
            << QStringList{"A", "B", "", "", ""} << Fuenf{-17, 0, 0, 0, 0} << Fuenf{0, 0, 0, 0, 0}
            << Fuenf{0, 1, 0, 0, 0} << 2 << "B hat überlebt! (42 Bonuspunkte)"
            << Fuenf{-17, 42, 0, 0, 0}
            << QStringList{"B" + QString(15, ' ') + "42" + QString(7, ' ') + "42", "-", "-", "-",
                           "A" + QString(14, ' ') + "-17" + QString(6, ' ') + "-17"};
        QTest::newRow("zwölf Zeichen, Meldung ungekürzt")
            << QStringList{"", "", zwoelf, "", "X"} << Fuenf{0, 0, 40, 0, 0} << Fuenf{0, 0, 0, 0, 0}
            << Fuenf{0, 0, 1, 0, 0} << 3 << zwoelf + " hat überlebt! (42 Bonuspunkte)"
            << Fuenf{0, 0, 82, 0, 0}
            << QStringList{zwoelf + QString(4, ' ') + "82" + QString(7, ' ') + "82", "-", "-", "-",
                           "X" + QString(16, ' ') + "0" + QString(8, ' ') + "0"};
        QTest::newRow("Sieger schreibt von rechts nach links")
            << QStringList{"שלום", "B", "", "", ""} << Fuenf{0, 0, 0, 0, 0} << Fuenf{0, 0, 0, 0, 0}
            << Fuenf{1, 0, 0, 0, 0} << 1 << "\u2068שלום\u2069 hat überlebt! (42 Bonuspunkte)"
            << Fuenf{42, 0, 0, 0, 0}
            << QStringList{"\u2068שלום\u2069" + QString(12, ' ') + "42" + QString(7, ' ') + "42",
                           "B" + QString(16, ' ') + "0" + QString(8, ' ') + "0", "-", "-", "-"};
        QTest::newRow("niemand überlebt")
            << QStringList{"A", "B", "C", "", ""} << Fuenf{20, 20, 0, 0, 0} << Fuenf{3, 0, 0, 0, 0}
            << Fuenf{0, 0, 0, 0, 0} << 2 << "Niemand hat überlebt!" << Fuenf{23, 20, 0, 0, 0}
            << QStringList{"A" + QString(15, ' ') + "20" + QString(7, ' ') + "23",
                           "B" + QString(15, ' ') + "20" + QString(7, ' ') + "20",
                           "C" + QString(16, ' ') + "0" + QString(8, ' ') + "0", "-", "-"};
    }
    void auswerten() {
        QFETCH(QStringList, namen);
        QFETCH(Fuenf, punkte);
        QFETCH(Fuenf, gesamtVorher);
        QFETCH(Fuenf, aktiv);
        QFETCH(int, amZug);
        QFETCH(QString, meldung);
        QFETCH(Fuenf, gesamtNachher);
        QFETCH(QStringList, zeilen);
        Spielumgebung umgebung;
        richteRundeEin(namen, punkte, gesamtVorher, aktiv, amZug);
        F_Universum->Runde().SchalteAuswertungEin();

        Auswertung->show();
        QVERIFY(!F_Universum->tim_auswertung->isActive());
        QCOMPARE(F_Universum->Statustext(1), meldung);
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(Spieler[std::size_t(i)].Gesamtpunkte, gesamtNachher[i - 1]);
        QCOMPARE(listenzeilen(), zeilen);
        // Every line readable without scrolling.
        const QListWidget* liste = Auswertung->b_highscoreliste;
        for (int i = 0; i < 5; ++i)
            QVERIFY(liste->viewport()->rect().contains(liste->visualItemRect(liste->item(i))));
        QVERIFY(umgebung.fehler.isEmpty());
    }

    // "Los, weiter!": everyone registered is back in a new round; totals, speeds, angles and
    // the turn carry over.
    void weiter() {
        Spielumgebung umgebung;
        richteRundeEin({"A", "", "C", "D", ""}, {20, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0},
                       4);
        Spieler[2].Punkte = 9; // no name: keeps what it has
        Auswertung->show();
        // click() returns after the connected slots have run, so the new round can be checked at
        // once.
        Auswertung->Button1->click();

        QVERIFY(Abbruch);
        QVERIFY(!Auswertung->isVisible());
        QCOMPARE(Spieleranzahl, 3);
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(Spieler[std::size_t(i)].aktiv, !Spieler[std::size_t(i)].Name.isEmpty());
        QCOMPARE(Spieler[1].Punkte, 0);
        QCOMPARE(Spieler[4].Punkte, 0);
        QCOMPARE(Spieler[2].Punkte, 9);
        QCOMPARE(Spieler[1].Gesamtpunkte, 20);
        QCOMPARE(Spieler[4].Gesamtpunkte, 42);
        // Slot 2 has no name, yet its 9 points were added to its total; only the reset of the
        // round points passes it by.
        QCOMPARE(Spieler[2].Gesamtpunkte, 9);
        QCOMPARE(aktuellerSpieler, 4);
        QCOMPARE(Spieler[4].v0, 6.0);
        QCOMPARE(Spieler[4].phi0, 40.0);
        QVERIFY(Planetenanzahl >= 2);
        // The evaluation's message about the survivor must have left this field by now.
        QVERIFY(F_Universum->Statustext(1).startsWith(QStringLiteral("Info: ")));
    }

    // The timer's handler shows the window modally; Escape does not close it; a worker's
    // steps keep running while it is open and their points come too late for the totals;
    // "Los, weiter!" (Enter) ends the nested loop and the handler returns.
    void modalUeberDenTimer() {
        Spielumgebung umgebung;
        richteRundeEin({"A", "B", "", "", ""}, {0, 20, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0},
                       2);
        F_Universum->Runde().SchalteAuswertungEin();

        std::atomic<int> schritte = 0;
        std::atomic<bool> losgelassen = false;
        std::thread arbeiter([&] {
            while (!losgelassen) std::this_thread::yield();
            for (int k = 0; k < 20; ++k)
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        Spieler[1].Punkte += 1;
                        ++schritte;
                    },
                    Qt::BlockingQueuedConnection);
        });
        // Whatever fails, the worker gets its steps and ends.
        const auto aufraeumen = qScopeGuard([&] {
            losgelassen = true;
            while (schritte < 20) QCoreApplication::processEvents();
            arbeiter.join();
        });

        bool modal = false, nachEscapeOffen = false;
        QStringList zeilenImFenster;
        int gesamtImFenster = -1;
        QTimer pruefer;
        pruefer.setInterval(5);
        int runde = 0;
        connect(&pruefer, &QTimer::timeout, [&] {
            if (!Auswertung->isVisible()) return;
            if (runde++ == 0) {
                modal = QApplication::activeModalWidget() == Auswertung;
                QTest::keyClick(Auswertung, Qt::Key_Escape);
                nachEscapeOffen = Auswertung->isVisible();
                losgelassen = true;
                return;
            }
            if (schritte < 20 && runde < 2000) return;
            zeilenImFenster = listenzeilen();
            gesamtImFenster = Spieler[1].Gesamtpunkte;
            QTest::keyClick(Auswertung, Qt::Key_Return);
        });
        pruefer.start();
        F_Universum->Runde().Auswertungszeit();
        pruefer.stop();

        QVERIFY(modal);
        QVERIFY(nachEscapeOffen);
        QCOMPARE(schritte.load(), 20);
        QVERIFY(!Auswertung->isVisible());
        QVERIFY(!F_Universum->tim_auswertung->isActive());
        QCOMPARE(zeilenImFenster.value(0), "B" + QString(15, ' ') + "62" + QString(7, ' ') + "62");
        // Scored after the totals were taken, and lost with the new round.
        QCOMPARE(gesamtImFenster, 0);
        QCOMPARE(Spieler[1].Gesamtpunkte, 0);
        QCOMPARE(Spieler[1].Punkte, 0);
        QCOMPARE(Spieleranzahl, 2);
        QVERIFY(Spieler[1].aktiv);
    }

    // F5 and F6 reach the battlefield from the modal ranking, with the battlefield's message.
    void tastenUnterDerRangliste_data() {
        QTest::addColumn<int>("taste");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("F5") << int(Qt::Key_F5) << QStringLiteral("Flugtempo: sofort");
        QTest::newRow("F6") << int(Qt::Key_F6) << QStringLiteral("Ton: aus");
    }
    void tastenUnterDerRangliste() {
        QFETCH(int, taste);
        QFETCH(QString, meldung);
        Spielumgebung umgebung;
        richteRundeEin({"A", "B", "", "", ""}, {0, 20, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0},
                       2);
        F_Universum->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
        bool modal = false;
        QString gezeigt;
        // Due at once, but no event loop runs before Auswertungszeit() below, so it fires inside
        // the nested loop with the window already open.
        QTimer::singleShot(0, [&] {
            modal = QApplication::activeModalWidget() == Auswertung;
            QTest::keyClick(Auswertung->Button1, Qt::Key(taste));
            // Read between the two presses, because the second one switches the setting back.
            gezeigt = F_Universum->Statustext(1);
            QTest::keyClick(Auswertung->Button1, Qt::Key(taste)); // and back, for the next test
            Auswertung->Button1->click();
        });
        F_Universum->Runde().Auswertungszeit();
        QVERIFY(modal);
        QCOMPARE(gezeigt, meldung);
        QVERIFY(!F_Universum->Verteiler().FlugtempoSofort());
        QVERIFY(TonAn());
    }

    // 2500 ms on the real timer, wherever in the second the station fell: a coarse timer
    // lands on a nearby quarter or full second instead, up to 125 ms early or late.
    void rundenendeNach2500ms_data() {
        QTest::addColumn<int>("phase");
        QTest::newRow("333 ms") << 333;
        QTest::newRow("600 ms") << 600;
        QTest::newRow("900 ms") << 900;
    }
    void rundenendeNach2500ms() {
        QFETCH(int, phase);
        Spielumgebung umgebung;
        // Without the evaluation behind it the timer opens nothing: the timeout alone is measured.
        QObject::disconnect(&F_Universum->Runde(), &TRunde::Auswertungszeit, Auswertung, nullptr);
        QElapsedTimer uhr;
        qint64 abgelaufen = -1;
        QEventLoop schleife;
        connect(F_Universum->tim_auswertung, &QTimer::timeout, &schleife, [&] {
            abgelaufen = uhr.nsecsElapsed() / 1000000;
            schleife.quit();
        });
        // Timers count on the monotonic clock; its phase within the second decides.
        uhr.start();
        QThread::msleep(std::uint64_t((phase - uhr.msecsSinceReference() % 1000 + 997) % 1000));
        do uhr.start();
        while (uhr.msecsSinceReference() % 1000 != phase);
        F_Universum->Runde().SchalteAuswertungEin();
        QTimer::singleShot(4000, &schleife, &QEventLoop::quit);
        schleife.exec();
        F_Universum->tim_auswertung->stop();
        QVERIFY2(abgelaufen >= 2500 && abgelaufen <= 2520, qPrintable(QString::number(abgelaufen)));
    }

    // The window stays with the battlefield: transient for it, and brought back from the
    // minimised state when the battlefield is activated, without a second evaluation.
    void bleibtBeimSchlachtfeld() {
        Spielumgebung umgebung;
        richteRundeEin({"A", "B", "", "", ""}, {0, 20, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0},
                       2);
        F_Universum->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
        QWindow* besitzer = nullptr;
        bool minimiert = false, zurueck = false;
        QTimer::singleShot(0, [&] {
            besitzer = Auswertung->windowHandle()->transientParent();
            Auswertung->setWindowState(Qt::WindowMinimized);
            // Lets the change of state arrive before it is read; otherwise isMinimized() could
            // still give the old answer.
            QCoreApplication::processEvents();
            minimiert = Auswertung->isMinimized();
            F_Universum->activateWindow();
            QTest::qWait(50);
            zurueck = !Auswertung->isMinimized() && Auswertung->isVisible();
            // Clicked whatever was found before, since the nested loop would otherwise keep
            // Auswertungszeit() from returning.
            Auswertung->Button1->click();
        });
        F_Universum->Runde().Auswertungszeit();
        QCOMPARE(besitzer, F_Universum->windowHandle());
        QVERIFY(minimiert);
        QVERIFY(zurueck);
        QCOMPARE(Spieler[2].Gesamtpunkte, 62); // the bonus once
    }

    // A second switch-on keeps the running interval; a round started meanwhile does not stop
    // it either.
    void timerNichtNeuGestartet() {
        Spielumgebung umgebung;
        richteRundeEin({"A", "B", "", "", ""}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 0, 0, 0},
                       1);
        QTimer* timer = F_Universum->tim_auswertung;
        QVERIFY(!timer->isActive());
        QCOMPARE(timer->interval(), 2500);
        F_Universum->Runde().SchalteAuswertungEin();
        QTest::qWait(300);
        // A restart would put the remaining time back up to the whole interval.
        const int vorher = timer->remainingTime();
        F_Universum->Runde().SchalteAuswertungEin();
        QVERIFY(timer->isActive());
        QVERIFY2(timer->remainingTime() <= vorher,
                 qPrintable(QStringLiteral("%1 > %2").arg(timer->remainingTime()).arg(vorher)));
        F_Universum->NeuesSpiel();
        QVERIFY(timer->isActive());
        timer->stop();
    }
};

VORLANTH_TEST_MAIN(TestAuswertung)
#include "test_auswertung.moc"
