// The control panel: typing, spin buttons, per-player values, dragging, the error box.
#include "Grundlagen/Zahlen.h"
#include "Testumgebung.h"
#include "Universum/F_Universum.h"
#include "Universum/Spielersymbol.h"
#include "Universum/SpinButton.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// A battlefield with two players in a round, shown and active so focus moves for real.
struct Pult : Spielumgebung {
    // The order matters: players, their number and the window size are all set before NeuesSpiel
    // starts the round with them. The tests rely on the values given here, such as player 1 being
    // the first to be shown.
    Pult() {
        for (int i : {1, 2}) {
            TSpieler& s = Spieler[std::size_t(i)];
            s.Name = QString::fromUtf16(Slotvorgaben[std::size_t(i)].name);
            s.Farbe = Slotvorgaben[std::size_t(i)].farbe;
            s.aktiv = true;
            // Different values for each slot, speeds 2.5 and 5 and angles 40 and 80, so that a
            // value taken from the wrong player shows up in a comparison. The drawn angle starts
            // equal to the stored one.
            s.v0 = 2.5 * i;
            s.phi0 = s.phiGezeichnet = 40.0 * i;
        }
        Spieleranzahl = 2;
        F_Universum->resize(800, 600);
        F_Universum->show();
        F_Universum->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F_Universum));
        F_Universum->NeuesSpiel();
    }

    // Types into an edit as a player would, the old text selected first.
    static void tippe(QLineEdit* edit, const QString& text) {
        edit->setFocus(Qt::MouseFocusReason);
        // Focus gained by the mouse does not select a line edit's text, unlike focus gained by
        // Tab, so the selection is made here; the first key then replaces the old text.
        edit->selectAll();
        // Typing an empty string would send no key at all and leave the old text standing, so
        // Delete removes the selection instead. Otherwise the keys arrive one by one and the
        // change handler also meets every partial text: for "25" first "2", then "25".
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    // Leaves the edit for another control of the window.
    static void verlasse() { F_Universum->b_neueschiffe->setFocus(Qt::TabFocusReason); }
};

} // namespace

class TestSteuerpult : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Changing aktuellerSpieler alone does not touch the panel; SpielerwerteAnzeigen has to follow
    // to write the new player's values into it.
    void zeigtAktuellenSpieler() {
        Pult pult;
        QCOMPARE(F_Universum->b_v0->text(), QStringLiteral("2.500"));
        QCOMPARE(F_Universum->b_phi0->text(), QStringLiteral("40.000"));
        QCOMPARE(F_Universum->L_Spielername->text(), QStringLiteral("Spieler rot"));
        aktuellerSpieler = 2;
        F_Universum->SpielerwerteAnzeigen();
        QCOMPARE(F_Universum->b_v0->text(), QStringLiteral("5.000"));
        QCOMPARE(F_Universum->L_Spielername->text(), QStringLiteral("Spieler grün"));
        // Each slot keeps its own values.
        Pult::tippe(F_Universum->b_v0, QStringLiteral("7"));
        // The switch back rewrites the speed edit from "7" to "2.500", which runs the change
        // handler. The current player is already 1 by then, so the 7 typed for player 2 must
        // survive and player 1 must get his own 2.5.
        aktuellerSpieler = 1;
        F_Universum->SpielerwerteAnzeigen();
        QCOMPARE(Spieler[2].v0, 7.0);
        QCOMPARE(Spieler[1].v0, 2.5);
        QCOMPARE(F_Universum->b_v0->text(), QStringLiteral("2.500"));
    }

    // A text unchanged by the panel keeps the stored value's full precision.
    void gleicherTextBehaeltGenauigkeit() {
        Pult pult;
        // Shown with three decimals this is "40.000", the text the panel already has, so no change
        // handler runs and the 0.0004 survives.
        Spieler[1].phi0 = 40.0004;
        F_Universum->SpielerwerteAnzeigen();
        QCOMPARE(Spieler[1].phi0, 40.0004);
        // "41.000" differs from the text shown, so the change handler runs and stores what it
        // reads there: 41, without the 0.0004.
        Spieler[1].phi0 = 41.0004;
        F_Universum->SpielerwerteAnzeigen();
        QCOMPARE(Spieler[1].phi0, 41.0);
    }

    // The stored speed is kept within 0 and 19.99. The middle column is the value stored while
    // typing, the last one the text after the edit is left, which is the stored value with three
    // decimals.
    void geschwindigkeit_data() {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<double>("gespeichert");
        QTest::addColumn<QString>("nachVerlassen");
        // The number ends at the comma, so 2 is stored and the 5 is dropped. A blank after the
        // number has another effect, as the next row shows: it gives the upper limit, not 7.5.
        QTest::newRow("komma") << "2,5" << 2.0 << "2.000";
        QTest::newRow("blank am ende") << "7.5 " << 19.99 << "19.990";
        QTest::newRow("zu gross") << "25" << 19.99 << "19.990";
        QTest::newRow("negativ") << "-4" << 0.0 << "0.000";
        QTest::newRow("19.99 bleibt") << "19.99" << 19.99 << "19.990";
        // Just above the limit, and cut to it rather than rounded up to 20.
        QTest::newRow("19.995") << "19.995" << 19.99 << "19.990";
        QTest::newRow("-0.001") << "-0.001" << 0.0 << "0.000";
        QTest::newRow("leer") << "" << 0.0 << "0.000";
        QTest::newRow("buchstaben") << "abc" << 0.0 << "0.000";
    }
    // Typing and leaving are checked apart: a keystroke stores a value but leaves the text alone,
    // and leaving the edit brings the text into line with the value.
    void geschwindigkeit() {
        QFETCH(QString, getippt);
        QFETCH(double, gespeichert);
        QFETCH(QString, nachVerlassen);
        Pult pult;
        Pult::tippe(F_Universum->b_v0, getippt);
        QCOMPARE(Spieler[1].v0, gespeichert);
        // The text stays as typed even where the stored value differs, as with "25" and 19.99;
        // rewriting it at this point would disturb a number that is still being entered.
        QCOMPARE(F_Universum->b_v0->text(), getippt);
        Pult::verlasse();
        QCOMPARE(F_Universum->b_v0->text(), nachVerlassen);
        // Leaving writes a new text, which may run the change handler again; the value has to come
        // through that unchanged.
        QCOMPARE(Spieler[1].v0, gespeichert);
    }

    // Angles are brought into the range from 0 up to but not including 360: -90 becomes 270, and
    // 720.5 loses two full turns and becomes 0.5. The column "danach" is the value after leaving,
    // which can differ from the one stored while typing.
    void winkel_data() {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<double>("gespeichert");
        QTest::addColumn<QString>("nachVerlassen");
        QTest::addColumn<double>("danach");
        QTest::newRow("-90") << "-90" << 270.0 << "270.000" << 270.0;
        QTest::newRow("360") << "360" << 0.0 << "0.000" << 0.0;
        QTest::newRow("720.5") << "720.5" << 0.5 << "0.500" << 0.5;
        QTest::newRow("725") << "725" << 5.0 << "5.000" << 5.0;
        QTest::newRow("leer") << "" << 0.0 << "0.000" << 0.0;
        // Stored as read while typing; leaving writes 360.000, whose change stores 0.
        QTest::newRow("359.9999") << "359.9999" << 359.9999 << "360.000" << 0.0;
        // Neighbouring doubles near 1e20 lie 16384 apart, so taking away 360 would leave the
        // number as it is and a loop that subtracts full turns would not end. The remainder is
        // exact: 280, shown as "280.000".
        QTest::newRow("1e20 haengt nicht")
            << "1e20" << std::fmod(1e20, 360.0) << DreiDezimalen(std::fmod(1e20, 360.0))
            << std::fmod(1e20, 360.0);
    }
    // The value is compared twice because leaving the edit can change it: the rounded text is read
    // back by the change handler, and the rounding may reach 360.
    void winkel() {
        QFETCH(QString, getippt);
        QFETCH(double, gespeichert);
        QFETCH(QString, nachVerlassen);
        QFETCH(double, danach);
        Pult pult;
        Pult::tippe(F_Universum->b_phi0, getippt);
        QCOMPARE(Spieler[1].phi0, gespeichert);
        QCOMPARE(F_Universum->b_phi0->text(), getippt);
        Pult::verlasse();
        QCOMPARE(F_Universum->b_phi0->text(), nachVerlassen);
        QCOMPARE(Spieler[1].phi0, danach);
    }

    // The barrel follows every keystroke.
    void rohrFolgtJederTaste() {
        // The barrel is probed at single pixels nine away from the station's centre. The emptied
        // edit counts as angle 0.
        Pult pult;
        const TSpieler& s = Spieler[1];
        Pult::tippe(F_Universum->b_phi0, QString());
        QCOMPARE(F_Universum->Flaeche().Pixel(s.X + 9, s.Y), s.Farbe); // pointing right
        // At 9 degrees the barrel is about 1.4 pixels higher at this distance, enough to free the
        // pixel it covered at 0. Black here also shows that the old barrel was wiped before the
        // new one was drawn.
        QTest::keyClicks(F_Universum->b_phi0, QStringLiteral("9"));
        QCOMPARE(F_Universum->Flaeche().Pixel(s.X + 9, s.Y), Farbe::Schwarz);
        // The 0 is added to the 9 already there and makes 90. Rows count downwards on the surface,
        // so up is s.Y - 9.
        QTest::keyClick(F_Universum->b_phi0, Qt::Key_0);
        QCOMPARE(F_Universum->Flaeche().Pixel(s.X, s.Y - 9), s.Farbe); // 90: pointing up
    }

    // An arrow click takes the stored value, not the text, steps it by 0.1, stores it and writes
    // it into the edit. The limit is applied by the edit's change handler, so it takes effect when
    // the text really changes.
    void spinGeschwindigkeitUnterNull() {
        Pult pult;
        Pult::tippe(F_Universum->b_v0, QStringLiteral("0"));
        Pult::verlasse();
        QCOMPARE(F_Universum->b_v0->text(), QStringLiteral("0.000"));
        // 0 - 0.1 gives the new text "-0.100"; its change handler then raises the stored value to
        // 0, while the text keeps the minus.
        F_Universum->SpinButton2DownClick();
        QCOMPARE(F_Universum->b_v0->text(), QStringLiteral("-0.100"));
        QCOMPARE(Spieler[1].v0, 0.0);
        F_Universum->SpinButton2DownClick(); // same text: no change handler runs
        QCOMPARE(F_Universum->b_v0->text(), QStringLiteral("-0.100"));
        QCOMPARE(Spieler[1].v0, -0.1);
        // From the stored -0.1 the step leads to -0.2. This text is new, so the handler runs again
        // and the stored value is back at 0.
        F_Universum->SpinButton2DownClick();
        QCOMPARE(F_Universum->b_v0->text(), QStringLiteral("-0.200"));
        QCOMPARE(Spieler[1].v0, 0.0);
    }

    // 19.99 + 0.1 is shown as "20.090", while the change handler limits the stored speed to 19.99.
    // The edit is not left, so the text is not corrected.
    void spinGeschwindigkeitUeberGrenze() {
        Pult pult;
        Pult::tippe(F_Universum->b_v0, QStringLiteral("19.99"));
        F_Universum->SpinButton2UpClick();
        QCOMPARE(F_Universum->b_v0->text(), QStringLiteral("20.090"));
        QCOMPARE(Spieler[1].v0, 19.99);
    }

    // The angle steps by 1. The edit shows the sum before it is reduced, 359.5 + 1 = "360.500",
    // while 0.5 is stored and drawn.
    void spinWinkelUeber360() {
        Pult pult;
        Pult::tippe(F_Universum->b_phi0, QStringLiteral("359.5"));
        F_Universum->SpinButton1UpClick();
        QCOMPARE(F_Universum->b_phi0->text(), QStringLiteral("360.500"));
        QCOMPARE(Spieler[1].phi0, 0.5);
        QCOMPARE(Spieler[1].phiGezeichnet, 0.5);
        // The next step starts from the stored 0.5, not from the 360.5 on show, and so gives 1.5.
        F_Universum->SpinButton1UpClick();
        QCOMPARE(F_Universum->b_phi0->text(), QStringLiteral("1.500"));
        // Two steps down lead from 1.5 over 0.5 to -0.5; the text keeps the negative number and
        // the stored angle becomes 359.5.
        F_Universum->SpinButton1DownClick();
        F_Universum->SpinButton1DownClick();
        QCOMPARE(F_Universum->b_phi0->text(), QStringLiteral("-0.500"));
        QCOMPARE(Spieler[1].phi0, 359.5);
    }

    // A click on an arrow steps once, holding it repeats, and the focus stays where it was.
    void spinKnopfMitDerMaus() {
        Pult pult;
        F_Universum->b_v0->setFocus();
        const double vorher = Spieler[1].v0;
        // A point in the upper half of the button steps up; the point used for holding, at height
        // 20, lies in the lower half and steps down.
        QTest::mouseClick(F_Universum->SpinButton2, Qt::LeftButton, {}, QPoint(7, 4));
        QCOMPARE(Spieler[1].v0, vorher + 0.1);
        QCOMPARE(QApplication::focusWidget(), F_Universum->b_v0);
        QTest::mousePress(F_Universum->SpinButton2, Qt::LeftButton, {}, QPoint(7, 20));
        // The wait covers the delay before the first repeat, three repeat intervals and some
        // slack.
        QTest::qWait(TSpinButton::ErsteWiederholungMs + 3 * TSpinButton::WiederholungMs + 50);
        QTest::mouseRelease(F_Universum->SpinButton2, Qt::LeftButton, {}, QPoint(7, 20));
        const double nachHalten = Spieler[1].v0;
        // From 2.6 the speed must have fallen to 2.3 or below, at least three steps. The exact
        // number is left open because timers may fire late.
        QVERIFY(nachHalten <= vorher + 0.1 - 0.3);
        // Two further intervals after the release: a repeat timer still running would change the
        // value within them.
        QTest::qWait(2 * TSpinButton::WiederholungMs);
        QCOMPARE(Spieler[1].v0, nachHalten);
        // Without this policy a click on the arrow would take the focus from the edit being typed
        // in, and its exit handler would rewrite the text.
        QCOMPARE(F_Universum->SpinButton1->focusPolicy(), Qt::NoFocus);
    }

    // A comma where the number stops: the status bar says so while an edit holds it and
    // gives its text back once neither does; a shot fired so says what it read.
    void kommaImStatus_data() {
        QTest::addColumn<QString>("v0");
        QTest::addColumn<QString>("phi0");
        QTest::addColumn<QString>("danach");  // "verlassen", "weggetippt" or "feuern"
        QTest::addColumn<QString>("meldung"); // panel 1 afterwards; empty: as before
        QTest::newRow("geschwindigkeit, verlassen") << "7,5"
                                                    << ""
                                                    << "verlassen"
                                                    << "";
        QTest::newRow("winkel, weggetippt") << ""
                                            << "45,5"
                                            << "weggetippt"
                                            << "";
        QTest::newRow("geschwindigkeit, gefeuert") << "7,5"
                                                   << ""
                                                   << "feuern"
                                                   << "Punkt statt Komma: „7,5“ als 7.000 gefeuert";
        // Leaving one edit for the other rewrites it: only one holds a comma at a time.
        QTest::newRow("winkel, gefeuert") << ""
                                          << "45,5"
                                          << "feuern"
                                          << "Punkt statt Komma: „45,5“ als 45.000 gefeuert";
        QTest::newRow("punkt") << "7.5"
                               << ""
                               << "feuern"
                               << "";
    }
    void kommaImStatus() {
        QFETCH(QString, v0);
        QFETCH(QString, phi0);
        QFETCH(QString, danach);
        QFETCH(QString, meldung);
        Pult pult;
        const QString vorher = F_Universum->Statustext(1);
        QVERIFY(!vorher.isEmpty());
        const bool komma = v0.contains(u',') || phi0.contains(u',');
        const QString hinweis = QStringLiteral("Punkt statt Komma verwenden");
        if (!v0.isEmpty()) Pult::tippe(F_Universum->b_v0, v0);
        if (!phi0.isEmpty()) Pult::tippe(F_Universum->b_phi0, phi0);
        QCOMPARE(F_Universum->Statustext(1), komma ? hinweis : vorher);
        if (danach == "verlassen") {
            Pult::verlasse();
        } else if (danach == "weggetippt") {
            QTest::keyClick(F_Universum->b_phi0, Qt::Key_Backspace);
            QCOMPARE(F_Universum->Statustext(1), hinweis); // "45,"
            QTest::keyClick(F_Universum->b_phi0, Qt::Key_Backspace);
        } else {
            F_Universum->b_neueschiffe->click();
            QCOMPARE(aktuellerSpieler, 2);
            if (!v0.isEmpty()) QCOMPARE(Spieler[1].v0, TextZuZahl(v0));
            if (!phi0.isEmpty()) QCOMPARE(Spieler[1].phi0, TextZuZahl(phi0));
        }
        QCOMPARE(F_Universum->Statustext(1), meldung.isEmpty() ? vorher : meldung);
        QVERIFY(pult.fehler.isEmpty());
    }

    // Whoever types at a seat held elsewhere is told at their own PC, not here.
    void kommaAmFremdenSitz() {
        Pult pult;
        TSitzhalter fremd;
        F_Universum->Runde().Besetze(1, &fremd);
        const QString vorher = F_Universum->Statustext(1);
        Pult::tippe(F_Universum->b_v0, QStringLiteral("7,5"));
        QCOMPARE(F_Universum->Statustext(1), vorher);
        F_Universum->BesetzeSitze();
    }

    // A setting's hint over the comma's: when it ends, the comma's hint is back only while the
    // comma is.
    void kommaUnterEinstellungshinweis_data() {
        QTest::addColumn<bool>("kommaBleibt");
        QTest::newRow("komma bleibt") << true;
        QTest::newRow("komma weg") << false;
    }
    void kommaUnterEinstellungshinweis() {
        QFETCH(bool, kommaBleibt);
        Pult pult;
        const QString vorher = F_Universum->Statustext(1);
        Pult::tippe(F_Universum->b_v0, QStringLiteral("7,5"));
        F_Universum->WechsleTon();
        const QString einstellung = F_Universum->Statustext(1);
        QVERIFY(einstellung.startsWith(QStringLiteral("Ton: ")));
        if (!kommaBleibt) Pult::verlasse();
        QCOMPARE(F_Universum->Statustext(1), einstellung);
        const QString erwartet =
            kommaBleibt ? QStringLiteral("Punkt statt Komma verwenden") : vorher;
        QVERIFY2(LaufeSchleife(TF_Universum::HinweisdauerMs + 3000,
                               [&] { return F_Universum->Statustext(1) != einstellung; }),
                 qPrintable(F_Universum->Statustext(1)));
        QCOMPARE(F_Universum->Statustext(1), erwartet);
        F_Universum->WechsleTon();
    }

    // A number too large for a double raises an error, which the test environment collects in
    // pult.fehler. The stored value and the typed text stay as they were before the failed
    // reading.
    void ueberlaufZeigtFehlerUndBehaeltWert() {
        Pult pult;
        // 1e40 is huge but still fits a double, so it is simply limited to 19.99. One more 0 makes
        // it 1e400, beyond the largest double of about 1.8e308.
        Pult::tippe(F_Universum->b_v0, QStringLiteral("1e40"));
        QCOMPARE(Spieler[1].v0, 19.99);
        QTest::keyClick(F_Universum->b_v0, Qt::Key_0); // 1e400
        QCOMPARE(pult.fehler, QStringList{QStringLiteral("Überlauf bei Fließkommaoperation.")});
        QCOMPARE(Spieler[1].v0, 19.99);
        // Leaving the speed edit meets its text once more.
        Pult::tippe(F_Universum->b_phi0, QStringLiteral("45"));
        QCOMPARE(pult.fehler.size(), 2);
        // Counting starts afresh for the angle edit, whose text "45" is typed on below to "45e99"
        // and then to "45e999".
        pult.fehler.clear();
        QTest::keyClicks(F_Universum->b_phi0, QStringLiteral("e99"));
        const double gespeichert = Spieler[1].phi0;
        QCOMPARE(gespeichert, NormiereWinkel(45e99));
        QTest::keyClick(F_Universum->b_phi0, Qt::Key_9);
        QCOMPARE(Spieler[1].phi0, gespeichert);
        QCOMPARE(pult.fehler.size(), 1);
        Pult::verlasse(); // the exit handler meets the same text
        // One error came from the last keystroke and one from leaving. The exit handler fails
        // while reading, so it does not get as far as rewriting the text.
        QCOMPARE(pult.fehler.size(), 2);
        QCOMPARE(F_Universum->b_phi0->text(), QStringLiteral("45e999"));
        QVERIFY(F_Universum->isVisible());
    }

    void ziehenAmRandUndAmLabel_data() {
        QTest::addColumn<QString>("griff");
        QTest::newRow("rand") << "Panel1";
        QTest::newRow("Winkel") << "Label5";
        QTest::newRow("name") << "L_Spielername";
        QTest::newRow("symbol") << "l_Spielersymbol";
    }
    void ziehenAmRandUndAmLabel() {
        QFETCH(QString, griff);
        Pult pult;
        // The casts give the branches of the conditional a common pointer type.
        QWidget* w = griff == "Panel1"   ? static_cast<QWidget*>(F_Universum->Panel1)
                     : griff == "Label5" ? F_Universum->Label5
                     : griff == "L_Spielername"
                         ? static_cast<QWidget*>(F_Universum->L_Spielername)
                         : static_cast<QWidget*>(F_Universum->l_Spielersymbol);
        // The panel is gripped at its left edge, clear of the controls on it; a label is gripped
        // just inside its corner.
        const QPoint start = griff == "Panel1" ? QPoint(1, 30) : QPoint(3, 3);
        // Sends the event straight to the grip, without looking up which widget lies under the
        // pointer. The global position is worked out at the moment of sending, so it includes any
        // distance the panel has moved before. A move has no button of its own and names the held
        // one in the button state.
        const auto sende = [&](QEvent::Type typ, QPoint p, Qt::MouseButtons knoepfe) {
            QMouseEvent e(typ, p, w->mapToGlobal(p),
                          typ == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, knoepfe,
                          Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        sende(QEvent::MouseButtonPress, start, Qt::LeftButton);
        // The panel starts at (8, 8), so moving by (40, 25) must bring it to (48, 33).
        sende(QEvent::MouseMove, start + QPoint(40, 25), Qt::LeftButton);
        QCOMPARE(F_Universum->Panel1->pos(), QPoint(48, 33));
        // The control moved with the panel: the same point under the pointer moves on.
        sende(QEvent::MouseMove, start + QPoint(-100, 0), Qt::LeftButton);
        // The point is relative to the control, which has moved along: 48 - 100 = -52. The panel
        // may therefore be dragged partly out of the window.
        QCOMPARE(F_Universum->Panel1->pos(), QPoint(-52, 33));
        sende(QEvent::MouseButtonRelease, start, Qt::NoButton);
        // After the release a move without a button must leave the panel where it is.
        sende(QEvent::MouseMove, start + QPoint(20, 20), Qt::NoButton);
        QCOMPARE(F_Universum->Panel1->pos(), QPoint(-52, 33));
    }

    // The left button's double click only; at a PC that follows a host elsewhere, never: the
    // host rolls the rounds there. Under an open ranking it is the next round.
    void doppelklickAufNamenNeueRunde_data() {
        QTest::addColumn<Qt::MouseButton>("knopf");
        QTest::addColumn<bool>("gefolgt");
        QTest::addColumn<bool>("rangliste"); // open beside the battlefield
        QTest::addColumn<bool>("neueRunde");
        QTest::newRow("links") << Qt::LeftButton << false << false << true;
        QTest::newRow("rechts") << Qt::RightButton << false << false << false;
        QTest::newRow("mitte") << Qt::MiddleButton << false << false << false;
        QTest::newRow("links, einem Gastgeber folgend") << Qt::LeftButton << true << false << false;
        QTest::newRow("links, unter der Rangliste") << Qt::LeftButton << false << true << true;
    }
    void doppelklickAufNamenNeueRunde() {
        QFETCH(Qt::MouseButton, knopf);
        QFETCH(bool, gefolgt);
        QFETCH(bool, rangliste);
        QFETCH(bool, neueRunde);
        Pult pult;
        Uhr::SetzeTestzeit(46378.25);
        F_Universum->NeuesSpiel();
        const TPlanet vorher = Planeten[1];
        Uhr::SetzeTestzeit(46378.5);
        F_Universum->Runde().SetzeGefolgt(gefolgt);
        F_Universum->Runde().SetzeAuswertungOffen(rangliste);
        QTest::mouseDClick(F_Universum->L_Spielername, knopf);
        F_Universum->Runde().SetzeAuswertungOffen(false);
        F_Universum->Runde().SetzeGefolgt(false);
        QCOMPARE(Planeten[1].x != vorher.x || Planeten[1].y != vorher.y, neueRunde);
        if (gefolgt)
            QCOMPARE(F_Universum->Statustext(1),
                     QStringLiteral("Die nächste Runde beginnt der Gastgeber"));
    }

    // In a network game the panel says, under its controls, which colours this PC plays, and
    // each round's start says it in the status bar; a long list is cut, whole in the hint.
    void hierGespieltImPult_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("kurz") << QStringLiteral("An diesem PC: rot");
        QTest::newRow("lang") << QStringLiteral(
            "An diesem PC: rot, grün, gelb, Computer blau und Computer weiß");
    }
    void hierGespieltImPult() {
        QFETCH(QString, text);
        Pult pult;
        const QRect pultVorher = F_Universum->Panel1->geometry();
        F_Universum->SetzeNetzspiel(true);
        F_Universum->SetzeHierGespielt(text);
        F_Universum->NeuesSpiel();
        QCOMPARE(F_Universum->Statustext(1), text);
        QLabel* hier = F_Universum->L_Hier;
        QVERIFY(hier->isVisible());
        const QRect innen = F_Universum->Panel1->contentsRect();
        QVERIFY(innen.contains(hier->geometry()));
        QVERIFY(!hier->geometry().intersects(F_Universum->b_neueschiffe->geometry()));
        QVERIFY(hier->fontMetrics().horizontalAdvance(hier->text()) <= hier->width());
        QCOMPARE(hier->text() == text, hier->toolTip().isEmpty());
        if (!hier->toolTip().isEmpty()) QCOMPARE(hier->toolTip(), text);

        F_Universum->SetzeNetzspiel(false);
        F_Universum->NeuesSpiel();
        QVERIFY(!hier->isVisible());
        QCOMPARE(F_Universum->Panel1->geometry(), pultVorher);
        QVERIFY(F_Universum->Statustext(1).startsWith(QStringLiteral("Info: ")));
    }

    // A name is shown as typed, tags and all, in the panel's own font.
    void nameAlsText_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("fett") << QStringLiteral("<b>Ann</b>");
        QTest::newRow("unterstrichen") << QStringLiteral("<u>Tom</u>");
    }
    void nameAlsText() {
        QFETCH(QString, name);
        Pult pult;
        Spieler[1].Name = name;
        F_Universum->SpielerwerteAnzeigen();
        const QLabel* l = F_Universum->L_Spielername;
        // The label must be as wide as all the characters, tags included: ten for "<b>Ann</b>".
        // Read as markup, only the three letters would take up room.
        QCOMPARE(l->width(), QFontMetrics(l->font()).horizontalAdvance(name));
    }

    // The symbol's ring shows on the panel in every slot colour, white too: all round it lie
    // pixels that stand out from the panel, and it keeps the player's colour.
    void ringAufDemPult_data() {
        QTest::addColumn<int>("slot");
        for (int i = 1; i <= MaxSpieler; ++i)
            QTest::newRow(qPrintable(QString::fromUtf16(Slotvorgaben[std::size_t(i)].name))) << i;
    }
    void ringAufDemPult() {
        QFETCH(int, slot);
        Pult pult;
        Spieler[1].Farbe = Slotvorgaben[std::size_t(slot)].farbe;
        F_Universum->SpielerwerteAnzeigen();
        const QRect ort = F_Universum->l_Spielersymbol->geometry();
        const QImage bild = F_Universum->Panel1->grab(ort).toImage();
        const QColor grund = F_Universum->Panel1->palette().color(QPalette::Window);
        const QColor farbe = alsQColor(Spieler[1].Farbe);
        // Contrast as the ratio of relative luminances; 3 is what thin lines need to be seen.
        const auto leuchte = [](QColor c) {
            const auto kanal = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) +
                   0.0722 * kanal(c.blueF());
        };
        const auto hebtSichAb = [&](QColor c) {
            const double a = leuchte(c), b = leuchte(grund);
            return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 3;
        };
        // Counted in eight sectors round the centre: the ring shows all the way round.
        std::array<int, 8> sektoren{};
        const QPointF mitte = QRectF(bild.rect()).center();
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                if (!hebtSichAb(bild.pixelColor(x, y))) continue;
                const QPointF d = QPointF(x + 0.5, y + 0.5) - mitte;
                const double winkel = std::atan2(-d.y(), d.x()) + std::numbers::pi;
                ++sektoren[std::size_t(std::min(7, int(winkel / (std::numbers::pi / 4))))];
            }
        for (std::size_t k = 0; k < sektoren.size(); ++k)
            QVERIFY2(sektoren[k] >= 3,
                     qPrintable(QStringLiteral("sector %1: %2 pixels").arg(k).arg(sektoren[k])));
        int inFarbe = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) inFarbe += bild.pixelColor(x, y) == farbe;
        QVERIFY2(inFarbe >= 20, qPrintable(QString::number(inFarbe)));
    }

    // The ring and the name stand side by side on one line: no letter lies under the ring.
    void ringNebenDemNamen() {
        Pult pult;
        Spieler[1].Name = QStringLiteral("Anke");
        F_Universum->SpielerwerteAnzeigen();
        const QRect ring = F_Universum->l_Spielersymbol->geometry();
        const QRect text = F_Universum->L_Spielername->geometry();
        QVERIFY2(
            text.left() > ring.right(),
            qPrintable(
                QStringLiteral("ring up to %1, name from %2").arg(ring.right()).arg(text.left())));
        QVERIFY(text.top() <= ring.center().y() && ring.center().y() <= text.bottom());
    }

    // A name of any width ends before the "v": a short one as it is, a wide one in a smaller
    // font or cut short, then whole in the hint.
    void nameVorDemV_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wieImmer"); // shown in the panel's font, uncut
        QTest::newRow("kurz") << QStringLiteral("Spieler grün") << true;
        QTest::newRow("zwölf breite") << QStringLiteral("WWWWWWWWWWWW") << true;
        // Not in the monospaced fonts: drawn from a wider one.
        QTest::newRow("zwölf römische Achten") << QStringLiteral("ⅧⅧⅧⅧⅧⅧⅧⅧⅧⅧⅧⅧ") << false;
        QTest::newRow("zwölf Silbenzeichen") << QStringLiteral("漢字漢字漢字漢字漢字漢字") << false;
    }
    // Two conditions hold for every name: the label ends before Label2, and the text it shows is
    // no wider than the label.
    void nameVorDemV() {
        QFETCH(QString, name);
        QFETCH(bool, wieImmer);
        Pult pult;
        Spieler[1].Name = name;
        F_Universum->SpielerwerteAnzeigen();
        const QLabel* l = F_Universum->L_Spielername;
        // Measured after the name is shown, since the label may have been given a smaller font by
        // then.
        const QFontMetrics masse(l->font());
        QVERIFY2(l->geometry().right() < F_Universum->Label2->x(),
                 qPrintable(QStringLiteral("name up to %1, v at %2")
                                .arg(l->geometry().right())
                                .arg(F_Universum->Label2->x())));
        QVERIFY(masse.horizontalAdvance(l->text()) <= l->width());
        if (wieImmer) {
            QCOMPARE(l->text(), name);
            QCOMPARE(l->font().pixelSize(), 13);
            QVERIFY(l->toolTip().isEmpty());
        } else if (l->text() != name) {
            // Checked when the text was cut. A name that merely got a smaller font is still shown
            // whole and needs no hint.
            QCOMPARE(l->toolTip(), name);
        }
        // The next player's short name is shown in the panel's font again.
        Spieler[1].Name = QStringLiteral("Ann");
        // A smaller font, a cut text or a hint left from the long name would show up here; the
        // label is the same object, only its contents change.
        F_Universum->SpielerwerteAnzeigen();
        QCOMPARE(l->font().pixelSize(), 13);
        QCOMPARE(l->text(), QStringLiteral("Ann"));
        QVERIFY(l->toolTip().isEmpty());
    }

    // Every way to fire passes the turn, which only the fire action does.
    void feuerknopfWege_data() {
        QTest::addColumn<QString>("weg");
        QTest::newRow("Enter im Geschwindigkeitsfeld") << "enterImFeld";
        QTest::newRow("Enter im Schlachtfeld") << "enter";
        QTest::newRow("Alt+F") << "altF";
        QTest::newRow("Leertaste auf dem Knopf") << "leertaste";
        QTest::newRow("Mausklick") << "maus";
    }
    // aktuellerSpieler goes from 1 to 2 when a shot is fired, so the turn tells whether the key or
    // click reached the fire action.
    void feuerknopfWege() {
        QFETCH(QString, weg);
        Pult pult;
        aktuellerSpieler = 1;
        if (weg == "enterImFeld") {
            F_Universum->b_v0->setFocus();
            QTest::keyClick(F_Universum->b_v0, Qt::Key_Return);
        } else if (weg == "enter") {
            // Sent to the window itself, not to an edit, and as the Enter of the number pad.
            QTest::keyClick(F_Universum, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (weg == "altF") {
            // Through the window system, where the button's mnemonic is looked up.
            QTest::keyClick(F_Universum->windowHandle(), Qt::Key_F, Qt::AltModifier);
        } else if (weg == "leertaste") {
            // The space bar presses the button that has the focus, so the focus is moved there
            // first.
            F_Universum->b_neueschiffe->setFocus();
            QTest::keyClick(F_Universum->b_neueschiffe, Qt::Key_Space);
        } else {
            QTest::mouseClick(F_Universum->b_neueschiffe, Qt::LeftButton);
        }
        // A mnemonic presses the button for a moment before it clicks.
        QTRY_COMPARE(aktuellerSpieler, 2);
        QVERIFY(pult.fehler.isEmpty());
    }

    // Tab into an edit selects its text: typing replaces it.
    void tabWaehltAus() {
        // tippe is not used here because it selects the text itself and would hide a missing
        // selection. Without one, the typed 30 would be added to "40.000" instead of replacing it.
        // The test also fixes the tab order: the angle edit follows the fire button.
        Pult pult;
        F_Universum->b_neueschiffe->setFocus(Qt::TabFocusReason);
        QTest::keyClick(F_Universum->b_neueschiffe, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), F_Universum->b_phi0);
        QTest::keyClicks(F_Universum->b_phi0, QStringLiteral("30"));
        QCOMPARE(F_Universum->b_phi0->text(), QStringLiteral("30"));
    }

    // A held arrow whose release never arrives stops repeating: the release went to a modal
    // window, or the button was hidden.
    void haltenEndetOhneLoslassen_data() {
        QTest::addColumn<bool>("modal");
        QTest::newRow("modales Fenster") << true;
        QTest::newRow("verborgen") << false;
    }
    void haltenEndetOhneLoslassen() {
        QFETCH(bool, modal);
        Pult pult;
        // The upper arrow is pressed and stays held; in neither case does the button receive a
        // release before the value is checked.
        QTest::mousePress(F_Universum->SpinButton1, Qt::LeftButton, {}, QPoint(7, 4));
        QDialog fenster;
        if (modal) {
            fenster.setModal(true);
            fenster.show();
            QVERIFY(QTest::qWaitForWindowExposed(&fenster));
            // The release goes to the dialog, as it would for a player whose mouse is over it, and
            // the spin button does not hear of it.
            QTest::mouseRelease(&fenster, Qt::LeftButton, {}, QPoint(5, 5));
            fenster.hide();
        } else {
            F_Universum->hide();
        }
        // Read after the interruption, so the steps made before it are allowed and only later ones
        // count as a failure.
        const double danach = Spieler[1].phi0;
        QTest::qWait(TSpinButton::ErsteWiederholungMs + 3 * TSpinButton::WiederholungMs);
        QCOMPARE(Spieler[1].phi0, danach);
        // Closes the press that is still open in the hidden case; with the dialog the release has
        // already been sent.
        if (!modal) QTest::mouseRelease(F_Universum->SpinButton1, Qt::LeftButton, {}, QPoint(7, 4));
    }
};

// The class with its slots is declared in this source and not in a header, so the moc output has
// to be included here, after the class; it carries the meta-object through which Qt Test finds the
// slots.
VORLANTH_TEST_MAIN(TestSteuerpult)
#include "test_steuerpult.moc"
