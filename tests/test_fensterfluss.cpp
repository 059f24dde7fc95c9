// The window flow: welcome, registration, battlefield, and how the program ends.
#include "Auswertungsunit/Auswertung.h"
#include "Computerspieler/Computerzug.h"
#include "Spielernameneingabe/Spielernamen.h"
#include "Testumgebung.h"
#include "Titel/Willkommen.h"
#include "Universum/F_Universum.h"
#include "info/f_info.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace {

// Runs the application's loop until something quits it; false if nothing did within 2 s.
bool endetProgramm(const std::function<void()>& ausloeser) {
    bool beendet = true;
    QTimer::singleShot(0, ausloeser);
    QTimer notbremse;
    notbremse.setSingleShot(true);
    QObject::connect(&notbremse, &QTimer::timeout, [&] {
        beendet = false;
        QCoreApplication::exit(1);
    });
    notbremse.start(2000);
    QCoreApplication::exec();
    return beendet;
}

// What the window manager's close box or Alt+F4 brings: a spontaneous close event, and the
// window hidden if it takes it. (A modal window's block of the others is not simulated: a
// test that needs a window unblocked checks that no window is modal.)
void schliesseWieDerFenstermanager(QWidget* fenster) {
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    // Straight to notify: sendEvent would take the mark off again.
    QCoreApplication::instance()->notify(fenster, &e);
    if (e.isAccepted()) fenster->hide();
}

// Two named seats, the second one's station the last in play, each played as given.
void rundeZuEnde(TSpielerart art) {
    meldeAn(1, 100, 100);
    meldeAn(2, 300, 300);
    Spieler[1].aktiv = false;
    Spieleranzahl = 1;
    aktuellerSpieler = 2;
    Spielerarten[1] = Spielerarten[2] = art;
}

// The question a close at a network game's ranking asks, answered with the button of this
// text once it is shown; what it said and whom it belonged to are kept.
struct TFrage {
    QString text;
    QWidget* besitzer = nullptr;
    QTimer suche;
    explicit TFrage(const QString& antwort) {
        QObject::connect(&suche, &QTimer::timeout, [this, antwort] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                suche.stop();
                text = box->text();
                besitzer = box->parentWidget();
                for (QAbstractButton* k : box->buttons())
                    if (k->text() == antwort) k->click();
            }
        });
        suche.start(10);
    }
};

constexpr double Tageszeit = 46378.5; // noon

// The client size the first round was generated for, read back from planet 1: its centre is
// the size times 0.2 + 0.6 times the round's first two draws after the planet count.
QSizeF genutzteGroesse() {
    Zufallskeim = KeimAusTageszeit(12, 0, 0, 0);
    Zufallszahl(7);
    const double fx = 0.2 + 0.6 * Zufallswert(), fy = 0.2 + 0.6 * Zufallswert();
    return {std::round(Planeten[1].x / fx), std::round(Planeten[1].y / fy)};
}

} // namespace

class TestFensterfluss : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fensterAmStart() {
        Spielumgebung umgebung;
        for (QWidget* w : std::initializer_list<QWidget*>{Willkommen, Spielernamen, F_Universum,
                                                          Auswertung, f_info}) {
            QVERIFY(w);
            QVERIFY(!w->isVisible());
        }
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Vorlanth"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(VORLANTH_ID));
        QCOMPARE(Willkommen->windowTitle(), QStringLiteral("Willkommen"));
        QCOMPARE(Willkommen->size(), QSize(326, 189));
        QVERIFY(Willkommen->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(Willkommen->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(Spielernamen->windowTitle(), QStringLiteral("Wer spielt mit?"));
        QVERIFY(!(Spielernamen->windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(Auswertung->windowTitle(), QStringLiteral("Die Halle der Tapferen"));
        QCOMPARE(f_info->windowTitle(), QStringLiteral("Vorlanth"));
        QCOMPARE(Willkommen->b_Start->text(), QStringLiteral("&Start"));
        QCOMPARE(Willkommen->b_info->text(), QStringLiteral("&Info"));
        QCOMPARE(Willkommen->Label1->text(), QStringLiteral("Vorlanth"));
        QCOMPARE(Willkommen->Label2->text(), QStringLiteral("Eine Spielerei mit Gravitation"));
    }

    void enterDrueckStartUndOkOeffnetDasSchlachtfeld() {
        Spielumgebung umgebung;
        Uhr::SetzeTestzeit(Tageszeit);
        Willkommen->show();
        QVERIFY(QTest::qWaitForWindowActive(Willkommen));
        QCOMPARE(QApplication::focusWidget(), Willkommen->b_Start);
        QTest::keyClick(Willkommen->b_Start, Qt::Key_Return);
        QVERIFY(!Willkommen->isVisible());
        QVERIFY(Spielernamen->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Spielernamen));
        QCOMPARE(QApplication::focusWidget(), Spielernamen->Edit[1]);
        const QStringList vorgaben{"Spieler rot", "Spieler grün", "Spieler gelb", "Spieler blau",
                                   "Spieler weiß"};
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(Spielernamen->Edit[std::size_t(i)]->text(), vorgaben[i - 1]);
        // Enter in a name field presses OK.
        QTest::keyClick(Spielernamen->Edit[3], Qt::Key_Return);
        QVERIFY(!Spielernamen->isVisible());
        QVERIFY(F_Universum->isVisible());
        QVERIFY(F_Universum->windowState() & Qt::WindowMaximized);
        QCOMPARE(Spieleranzahl, 5);
        for (int i = 1; i <= 5; ++i) {
            QCOMPARE(Spieler[std::size_t(i)].Name, vorgaben[i - 1]);
            QCOMPARE(Spieler[std::size_t(i)].Farbe, Slotvorgaben[std::size_t(i)].farbe);
        }
        // The first round is fitted to the maximised client area, also once the window
        // manager has had its say.
        QTest::qWait(500);
        QCOMPARE(F_Universum->Flaeche().Groesse(), F_Universum->size());
        QCOMPARE(genutzteGroesse(), QSizeF(F_Universum->size()));
        QCOMPARE(F_Universum->b_v0->text(), QStringLiteral("2.000"));
        QCOMPARE(F_Universum->b_phi0->text(), QStringLiteral("11.297"));
        QCOMPARE(F_Universum->L_Spielername->text(), QStringLiteral("Spieler rot"));
        QCOMPARE(F_Universum->Statustext(1), QStringLiteral("Info: vorlanth@example.org"));
    }

    // The starting values are the same in every run: the generator has not been seeded yet.
    void startwerte() {
        Spielumgebung umgebung;
        SpielertabelleFuellen({"", "a", "b", "c", "d", "e"});
        const double v0[] = {2.0, 8.8, 4.1, 4.5, 4.9};
        const double phi0[] = {11.2968, 72.9291, 241.7956, 58.2464, 153.2426};
        for (int i = 1; i <= 5; ++i) {
            const TSpieler& s = Spieler[std::size_t(i)];
            QCOMPARE(s.v0, v0[i - 1]);
            QVERIFY(std::fabs(s.phi0 - phi0[i - 1]) < 5e-5);
            QCOMPARE(s.phiGezeichnet, s.phi0);
        }
    }

    void tabelleFuellen_data() {
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<int>("anzahl");
        QTest::newRow("zu lang") << QStringList{"Ein sehr langer Name", "kurz", "", "", ""}
                                 << QStringList{"Ein sehr lan", "kurz", "", "", ""} << 2;
        QTest::newRow("genau 12") << QStringList{"", "zwölf zeich.", "", "", ""}
                                  << QStringList{"", "zwölf zeich.", "", "", ""} << 1;
        QTest::newRow("blanks spielen mit")
            << QStringList{"   ", "", "x", "", ""} << QStringList{"   ", "", "x", "", ""} << 2;
        QTest::newRow("niemand") << QStringList{"", "", "", "", ""}
                                 << QStringList{"", "", "", "", ""} << 0;
        // Taken as a name from the network is: the tab, a control character, goes.
        QTest::newRow("beliebige zeichen") << QStringList{"€ß😀\t;'\"", "", "", "", ""}
                                           << QStringList{"€ß😀;'\"", "", "", "", ""} << 1;
        QTest::newRow("richtungszeichen") << QStringList{"", "", "\u202EAnna\u200F", "", ""}
                                          << QStringList{"", "", "Anna", "", ""} << 1;
        // Cut by what a player sees as one character: an emoji (two code units) or a letter
        // with its combining accent at the cut stays whole.
        QTest::newRow("emoji am schnitt") << QStringList{"Elf Zeichen😀x", "", "", "", ""}
                                          << QStringList{"Elf Zeichen😀", "", "", "", ""} << 1;
        QTest::newRow("akzent am schnitt")
            << QStringList{"", "Elf Zeichene\u0301x", "", "", ""}
            << QStringList{"", "Elf Zeichene\u0301", "", "", ""} << 1;
    }
    void tabelleFuellen() {
        QFETCH(QStringList, texte);
        QFETCH(QStringList, namen);
        QFETCH(int, anzahl);
        Spielumgebung umgebung;
        for (auto& s : Spieler) s.Punkte = s.Gesamtpunkte = 9;
        for (int i = 1; i <= 5; ++i) Spielernamen->Edit[std::size_t(i)]->setText(texte[i - 1]);
        Spielernamen->show();
        Spielernamen->OKClick();
        QCOMPARE(Spieleranzahl, anzahl);
        for (int i = 1; i <= 5; ++i) {
            const TSpieler& s = Spieler[std::size_t(i)];
            QCOMPARE(s.Name, namen[i - 1]);
            QCOMPARE(s.aktiv, !namen[i - 1].isEmpty());
            QCOMPARE(s.Punkte, 0);
            QCOMPARE(s.Gesamtpunkte, 0);
        }
        QCOMPARE(aktuellerSpieler, 1);
        QVERIFY(F_Universum->isVisible());
        // The panel shows slot 1 even when it takes no part.
        QCOMPARE(F_Universum->L_Spielername->text(), namen[0]);
    }

    // The first name field has the focus as the window opens, its text selected: typing
    // replaces the default name.
    void tippenErsetztVorgabe() {
        Spielumgebung umgebung;
        Spielernamen->show();
        Spielernamen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Spielernamen));
        QCOMPARE(QApplication::focusWidget(), Spielernamen->Edit[1]);
        QTest::keyClicks(Spielernamen->Edit[1], QStringLiteral("Anna"));
        // Past the row's choice of who plays it, into the next name.
        QTest::keyClick(Spielernamen->Edit[1], Qt::Key_Tab);
        QTest::keyClick(Spielernamen->Art[1], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Spielernamen->Edit[2]);
        QTest::keyClicks(Spielernamen->Edit[2], QStringLiteral("Ben"));
        Spielernamen->OKClick();
        QCOMPARE(Spieler[1].Name, QStringLiteral("Anna"));
        QCOMPARE(Spieler[2].Name, QStringLiteral("Ben"));
    }

    void registrierungNurUeberOk() {
        Spielumgebung umgebung;
        Spielernamen->show();
        QVERIFY(QTest::qWaitForWindowExposed(Spielernamen));
        QTest::keyClick(Spielernamen->Edit[1], Qt::Key_Escape);
        QVERIFY(Spielernamen->isVisible());
        QVERIFY(!Spielernamen->Hintergrund->pixmap().isNull());
    }

    void willkommenSchliessenBeendet() {
        Spielumgebung umgebung;
        Willkommen->show();
        QVERIFY(endetProgramm([] { Willkommen->close(); }));
    }

    void schlachtfeldSchliessenBeendet() {
        Spielumgebung umgebung;
        Willkommen->b_StartClick();
        Spielernamen->OKClick();
        QVERIFY(F_Universum->isVisible());
        QVERIFY(endetProgramm([] { F_Universum->close(); }));
        QVERIFY(!Spielernamen->isVisible());
        QVERIFY(!Willkommen->isVisible());
    }

    // A game of computers: the ranking opens beside the battlefield, which can still be closed,
    // and its own close box ends the game as the battlefield's does.
    void ranglisteEinesComputerspiels_data() {
        QTest::addColumn<bool>("schlachtfeldSchliessen");
        QTest::newRow("die Rangliste schliessen") << false;
        QTest::newRow("das Schlachtfeld schliessen") << true;
    }
    void ranglisteEinesComputerspiels() {
        QFETCH(bool, schlachtfeldSchliessen);
        Spielumgebung umgebung;
        rundeZuEnde(TSpielerart::Stark);
        F_Universum->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
        bool offen = false, modal = true, schliessknopf = false;
        QVERIFY(endetProgramm([&] {
            F_Universum->Runde().Auswertungszeit(); // returns at once
            offen = Auswertung->isVisible();
            modal = QApplication::activeModalWidget() != nullptr;
            schliessknopf = Auswertung->windowFlags() & Qt::WindowCloseButtonHint;
            schliesseWieDerFenstermanager(schlachtfeldSchliessen
                                              ? static_cast<QWidget*>(F_Universum)
                                              : static_cast<QWidget*>(Auswertung));
        }));
        QVERIFY(offen);
        QVERIFY(!modal);
        QVERIFY(schliessknopf);
        QVERIFY(!F_Universum->isVisible());
        QVERIFY(!Auswertung->isVisible());
    }

    // Every way a game of computers goes on from its ranking rolls one new round, which is
    // not taken for evaluated: the ranking closes, its own timer is stopped and cannot throw
    // that round away, everybody is back, and the computers fire in it.
    void neueRundeSchliesstDieRangliste_data() {
        QTest::addColumn<QString>("weg");
        QTest::newRow("Doppelklick auf den Namen") << QStringLiteral("Doppelklick");
        QTest::newRow("Los, weiter!") << QStringLiteral("Knopf");
        QTest::newRow("die Rangliste geht von selbst weiter") << QStringLiteral("Zeitgeber");
    }
    void neueRundeSchliesstDieRangliste() {
        QFETCH(QString, weg);
        constexpr int Selbstweiter = 300; // ms
        Spielumgebung umgebung;
        rundeZuEnde(TSpielerart::Leicht);
        F_Universum->Computerzug().SetzeBedenkzeit(50);
        F_Universum->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
        TRunde& runde = F_Universum->Runde();
        Auswertung->Selbstweiter->setInterval(Selbstweiter);
        runde.Auswertungszeit(); // returns at once
        QVERIFY(Auswertung->isVisible());
        QVERIFY(runde.AuswertungOffen());
        QSignalSpy begonnen(&runde, &TRunde::RundeBegonnen);
        QSignalSpy abgefeuert(&runde, &TRunde::Abgefeuert);
        if (weg == u"Doppelklick") {
            QTest::mouseDClick(F_Universum->L_Spielername, Qt::LeftButton);
            // QTest leaves the button down after a double click, and the computers wait
            // while it is held.
            QTest::mouseRelease(F_Universum->L_Spielername, Qt::LeftButton);
        } else if (weg == u"Knopf") {
            Auswertung->Button1->click();
        } else {
            QVERIFY(LaufeSchleife(Selbstweiter * 10, [&] { return begonnen.count() > 0; }));
        }
        QCOMPARE(begonnen.count(), 1);
        QVERIFY(!Auswertung->isVisible());
        QVERIFY(!runde.AuswertungOffen());
        QVERIFY(!Auswertung->Selbstweiter->isActive());
        QCOMPARE(Spieleranzahl, 2);
        QVERIFY(LaufeSchleife(10000, [&] { return abgefeuert.count() > 0; }));
        LaufeSchleife(Selbstweiter * 2);
        QCOMPARE(begonnen.count(), 1);
        QVERIFY(umgebung.fehler.isEmpty());
    }

    // With a person in play the ranking is modal and has no way out but "Los, weiter!".
    void ranglisteMitMenschen() {
        Spielumgebung umgebung;
        rundeZuEnde(TSpielerart::Mensch);
        Spielerarten[1] = TSpielerart::Stark;
        F_Universum->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
        bool modal = false, nochOffen = false, schliessknopf = true;
        QTimer::singleShot(0, [&] {
            modal = QApplication::activeModalWidget() == Auswertung;
            schliessknopf = Auswertung->windowFlags() & Qt::WindowCloseButtonHint;
            schliesseWieDerFenstermanager(Auswertung);
            nochOffen = Auswertung->isVisible();
            Auswertung->Button1->click();
        });
        F_Universum->Runde().Auswertungszeit();
        QVERIFY(modal);
        QVERIFY(!schliessknopf);
        QVERIFY(nochOffen);
        QVERIFY(F_Universum->isVisible());
        QVERIFY(!Auswertung->isVisible());
    }

    // At a network game's ranking the host's close box, of the ranking or of the battlefield,
    // asks first and then ends the game as the battlefield's close does; a joiner's leaves the
    // game. The ranking is not modal there, or the battlefield's close would be lost.
    void ranglisteEinesNetzspiels_data() {
        QTest::addColumn<bool>("gast");
        QTest::addColumn<bool>("schlachtfeldSchliessen");
        QTest::addColumn<QString>("antwort");
        const QString beenden = QStringLiteral("Spiel beenden"),
                      verlassen = QStringLiteral("Spiel verlassen"),
                      weiter = QStringLiteral("Weiterspielen");
        QTest::newRow("Gastgeber, Rangliste, beenden") << false << false << beenden;
        QTest::newRow("Gastgeber, Schlachtfeld, beenden") << false << true << beenden;
        QTest::newRow("Gastgeber, Rangliste, weiterspielen") << false << false << weiter;
        QTest::newRow("Gastgeber, Schlachtfeld, weiterspielen") << false << true << weiter;
        QTest::newRow("Mitspieler, Schlachtfeld, verlassen") << true << true << verlassen;
        QTest::newRow("Mitspieler, Rangliste, weiterspielen") << true << false << weiter;
    }
    void ranglisteEinesNetzspiels() {
        QFETCH(bool, gast);
        QFETCH(bool, schlachtfeldSchliessen);
        QFETCH(QString, antwort);
        const bool endet = antwort != QStringLiteral("Weiterspielen");
        Spielumgebung umgebung;
        rundeZuEnde(TSpielerart::Mensch);
        Spielerarten[1] = TSpielerart::Netz;
        F_Universum->SetzeNetzspiel(true);
        F_Universum->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
        // A modal ranking would not return here: the timer closes it for the failure.
        bool zurueck = false, blockiert = false;
        QTimer::singleShot(0, [&] {
            if (zurueck) return;
            blockiert = true;
            Auswertung->hide();
        });
        if (gast)
            Auswertung->OeffneZumWarten();
        else
            F_Universum->Runde().Auswertungszeit();
        zurueck = true;
        QVERIFY(!blockiert);
        QVERIFY(Auswertung->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(Auswertung->windowFlags() & Qt::WindowCloseButtonHint);
        QWidget* zu = schlachtfeldSchliessen ? static_cast<QWidget*>(F_Universum) : Auswertung;
        TFrage frage(antwort);
        if (endet)
            QVERIFY(endetProgramm([zu] { schliesseWieDerFenstermanager(zu); }));
        else
            schliesseWieDerFenstermanager(zu);
        QCOMPARE(frage.besitzer, Auswertung);
        QVERIFY(frage.text.startsWith(gast ? QStringLiteral("Das Spiel verlassen?")
                                           : QStringLiteral("Das Spiel beenden?")));
        QCOMPARE(F_Universum->isVisible(), !endet);
        QCOMPARE(Auswertung->isVisible(), !endet);
        QVERIFY(umgebung.fehler.isEmpty());
        if (!endet) {
            // The battlefield takes no shot under the ranking that stays.
            QSignalSpy abschuss(&F_Universum->Runde(), &TRunde::Abschuss);
            F_Universum->b_neueschiffe->click();
            QCOMPARE(abschuss.count(), 0);
            Auswertung->hide();
        }
    }

    // The welcome window and the registration cannot be maximised or minimised: fixed in size,
    // and a minimise, which a window manager may offer all the same, is undone.
    void keinMinimierenUndMaximieren_data() {
        QTest::addColumn<int>("fenster");
        QTest::newRow("Willkommen") << 0;
        QTest::newRow("Wer spielt mit?") << 1;
    }
    void keinMinimierenUndMaximieren() {
        QFETCH(int, fenster);
        Spielumgebung umgebung;
        QWidget* w = fenster == 0 ? static_cast<QWidget*>(Willkommen) : Spielernamen;
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(
            !(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->setWindowState(Qt::WindowMinimized);
        QVERIFY(LaufeSchleife(2000, [w] { return !w->isMinimized(); }));
        QVERIFY(w->isVisible());
        w->hide();
    }

    void minimierenUndWiederherstellen() {
        Spielumgebung umgebung;
        Willkommen->b_StartClick();
        Spielernamen->OKClick();
        const auto planeten = Planetenanzahl;
        F_Universum->showMinimized();
        QCoreApplication::processEvents();
        F_Universum->showMaximized();
        QCoreApplication::processEvents();
        QVERIFY(F_Universum->isVisible());
        QCOMPARE(Planetenanzahl, planeten);
        const TSpieler& s = Spieler[1];
        QCOMPARE(F_Universum->Flaeche().Pixel(s.X - 5, s.Y), s.Farbe);
    }
};

VORLANTH_TEST_MAIN(TestFensterfluss)
#include "test_fensterfluss.moc"
