// A computer's turn in the running game: the choice in the registration dialog, the shot after
// the pause through the control panel, the waits for people and the evaluation, the thoughts
// dropped when the turn, the round or the battlefield goes, and the evaluation that goes on by
// itself when only computers play.
#include "Auswertungsunit/Auswertung.h"
#include "Computerspieler/Computerzug.h"
#include "Grundlagen/Threadstart.h"
#include "Grundlagen/Zahlen.h"
#include "RaumschiffThreads/Raumschiff.h"
#include "Spielernameneingabe/Spielernamen.h"
#include "Testumgebung.h"
#include "Universum/Spielersymbol.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

constexpr int Pause = 150; // ms, instead of the game's second

// A battlefield with a computer "stark" at slot 1 and a person at slot 2, the turn with the
// computer. Nothing is thought until the test calls Zugwechsel.
struct Feld : Spielumgebung {
    Feld() {
        Spielerarten[1] = TSpielerart::Stark;
        F_Universum->resize(800, 600);
        flaeche().SetzeGroesse(F_Universum->size());
        meldeAn(1, 100, 300);
        meldeAn(2, 700, 300);
        setzePlanet(1, 400, 300, 40);
        aktuellerSpieler = 1;
        F_Universum->BesetzeSitze();
        F_Universum->SpielerwerteAnzeigen();
        F_Universum->Computerzug().SetzeBedenkzeit(Pause);
        // The round end opens no evaluation window by itself here.
        F_Universum->tim_auswertung->setInterval(600000);
    }
};

} // namespace

class TestComputerzug : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // As soon as the decision is known the panel shows the chosen values and the barrel points
    // there; they stay for the whole pause, however long the search took, and then the fire
    // action fires what was shown, passes the turn and launches the shot.
    void zeigtUndFeuert_data() {
        QTest::addColumn<int>("suche"); // ms on the test clock until the result arrives
        QTest::newRow("schnelle Suche") << 0;
        QTest::newRow("Suche laenger als die Pause") << Pause * 3;
    }
    void zeigtUndFeuert() {
        QFETCH(int, suche);
        Feld feld;
        TComputerzug& zug = F_Universum->Computerzug();
        std::int64_t jetzt = 1000;
        zug.SetzeUhr([&jetzt] { return jetzt; });
        // The launch, not the turn: an unpaced shot may hit before the turn is looked at, and
        // the fallen station's turn passes back at once.
        QSignalSpy feuer(&F_Universum->Runde(), &TRunde::Abgefeuert);
        const QString vorher = F_Universum->b_phi0->text();
        zug.Zugwechsel(true);
        zug.WarteAufDenker(); // the result waits in the queue until the loop runs
        jetzt += suche;
        const std::int64_t gezeigt = jetzt;
        QTRY_VERIFY(F_Universum->b_phi0->text() != vorher);
        const QString v = F_Universum->b_v0->text();
        const QString phi = F_Universum->b_phi0->text();
        const auto zeigt = [&] {
            return F_Universum->b_v0->text() == v && F_Universum->b_phi0->text() == phi &&
                   Spieler[1].phiGezeichnet == TextZuZahl(phi);
        };
        QVERIFY(zeigt());
        // Several real pauses go by as well: only the test clock ends it.
        jetzt = gezeigt + Pause - 1;
        LaufeSchleife(Pause * 3);
        QCOMPARE(feuer.count(), 0);
        QVERIFY(zeigt());
        QVERIFY(zug.Denkt());
        jetzt = gezeigt + Pause;
        QTRY_COMPARE_WITH_TIMEOUT(feuer.count(), 1, 30000);
        QVERIFY(!zug.Denkt());
        const TSpieler& s = Spieler[1];
        QCOMPARE(s.v0, TextZuZahl(v));
        QCOMPARE(s.phi0, TextZuZahl(phi));
        QVERIFY(s.v0 >= KleinsteGeschwindigkeit && s.v0 <= GroessteGeschwindigkeit);
        QVERIFY(F_Universum->Verteiler().Anzahl() >= 1);
        // A person's turn now: nothing is thought for it.
        QVERIFY(!zug.Denkt());
        QTRY_VERIFY_WITH_TIMEOUT(!Spieler[2].aktiv, 30000); // "stark" hits behind the planet
        QVERIFY(feld.fehler.isEmpty());
    }

    // While a person aims with the rubber band or the evaluation is open, no computer writes
    // its values or fires; it does both once they are done.
    void wartet_data() {
        QTest::addColumn<bool>("auswertung");
        QTest::newRow("Gummiband") << false;
        QTest::newRow("Auswertung offen") << true;
    }
    void wartet() {
        QFETCH(bool, auswertung);
        Feld feld;
        meldeAn(3, 400, 100); // the evaluation's bonus must not end the round
        if (auswertung)
            Auswertung->show();
        else
            F_Universum->GummibandGezeichnet = true;
        QSignalSpy feuer(&F_Universum->Runde(), &TRunde::Abgefeuert);
        QSignalSpy geschrieben(F_Universum->b_phi0, &QLineEdit::textChanged);
        F_Universum->Computerzug().Zugwechsel(true);
        QTest::qWait(Pause * 4);
        QCOMPARE(feuer.count(), 0);
        QCOMPARE(geschrieben.count(), 0);
        QVERIFY(F_Universum->Computerzug().Denkt());
        if (auswertung)
            Auswertung->hide();
        else
            F_Universum->GummibandGezeichnet = false;
        QTRY_COMPARE_WITH_TIMEOUT(feuer.count(), 1, 30000);
    }

    // Whatever happens while it thinks, the thought is dropped and that shot never fires.
    void abgebrochen_data() {
        QTest::addColumn<QString>("ereignis");
        QTest::newRow("eigene Station faellt") << QStringLiteral("Station");
        QTest::newRow("Runde endet") << QStringLiteral("Rundenende");
        QTest::newRow("Doppelklick wuerfelt neu") << QStringLiteral("neue Runde");
        QTest::newRow("Schlachtfeld schliesst") << QStringLiteral("schliessen");
    }
    void abgebrochen() {
        QFETCH(QString, ereignis);
        Feld feld;
        TComputerzug& zug = F_Universum->Computerzug();
        zug.Zugwechsel(true);
        const std::uint64_t gedacht = zug.Zuege();
        QTest::qWait(Pause / 3);
        if (ereignis == u"Station") {
            F_Universum->Runde().LoescheSpieler(1, 0, 0);
            QCOMPARE(aktuellerSpieler, 2);
        } else if (ereignis == u"Rundenende") {
            F_Universum->Runde().LoescheSpieler(2, 0, 0);
            QCOMPARE(Spieleranzahl, 1);
        } else if (ereignis == u"neue Runde") {
            Spielerarten[1] = TSpielerart::Mensch; // so that the new round thinks nothing
            F_Universum->NeuesSpiel();
        } else {
            F_Universum->close();
        }
        QVERIFY(!zug.Denkt());
        QTest::qWait(Pause * 4);
        QCOMPARE(zug.Zuege(), gedacht);
        QCOMPARE(RaketenImOrbit, 0);
        for (QThread* t : F_Universum->Verteiler().Threads())
            QVERIFY(!qobject_cast<TRaumschiff*>(t));
        QVERIFY(feld.fehler.isEmpty());
    }

    // A search that ends just as the turn passes waits in the queue: what arrives for a turn
    // that has passed is never shown or fired, whoever's turn it is now.
    void veraltetesErgebnis_data() {
        QTest::addColumn<bool>("computer"); // plays the next seat
        QTest::newRow("danach ein Computer") << true;
        QTest::newRow("danach ein Mensch") << false;
    }
    void veraltetesErgebnis() {
        QFETCH(bool, computer);
        Feld feld;
        Spielerarten[2] = computer ? TSpielerart::Stark : TSpielerart::Mensch;
        F_Universum->BesetzeSitze();
        TComputerzug& zug = F_Universum->Computerzug();
        QSignalSpy feuer(&F_Universum->Runde(), &TRunde::Abgefeuert);
        zug.Zugwechsel(true);
        zug.WarteAufDenker();
        F_Universum->Runde().GibZugWeiter(); // as when a person fired in its place
        QCOMPARE(aktuellerSpieler, 2);
        QSignalSpy gezeigt(F_Universum->b_phi0, &QLineEdit::textChanged);
        if (!computer) {
            LaufeSchleife(Pause * 4);
            QCOMPARE(gezeigt.count(), 0);
            QCOMPARE(feuer.count(), 0);
            return;
        }
        const TEntscheidung eigene =
            Entscheide(LageImSpiel(), 2, TSpielerart::Stark, TGedaechtnis{}, zug.Zuege());
        QTRY_COMPARE_WITH_TIMEOUT(feuer.count(), 1, 30000);
        QCOMPARE(gezeigt.first().first().toString(), DreiDezimalen(eigene.Schuss.phi0));
        QCOMPARE(Spieler[2].v0, eigene.Schuss.v0);
        QCOMPARE(Spieler[2].phi0, eigene.Schuss.phi0);
    }

    // What a computer learnt from its shots holds for that round: a new round with new planets
    // starts the search afresh.
    void vergisstInNeuerRunde() {
        Feld feld;
        constexpr TSpielerart art = TSpielerart::Mittel;
        Spielerarten[1] = art;
        F_Universum->BesetzeSitze();
        TComputerzug& zug = F_Universum->Computerzug();
        const TEntscheidung erste =
            Entscheide(LageImSpiel(), 1, art, TGedaechtnis{}, zug.Zuege() + 1);
        QSignalSpy feuer(&F_Universum->Runde(), &TRunde::Abgefeuert);
        // The shot ends after its first step: this test is about the memory, not the hit.
        QObject kontext;
        connect(&F_Universum->Runde(), &TRunde::Abgefeuert, &kontext, [] { Abbruch = true; });
        zug.Zugwechsel(true);
        QTRY_COMPARE_WITH_TIMEOUT(feuer.count(), 1, 30000);
        QCOMPARE(Spieler[1].phi0, erste.Schuss.phi0);
        QTRY_COMPARE_WITH_TIMEOUT(RaketenImOrbit, 0, 30000);

        aktuellerSpieler = 1;
        F_Universum->NeuesSpiel();
        const TLage lage = LageImSpiel();
        const TEntscheidung frisch = Entscheide(lage, 1, art, TGedaechtnis{}, zug.Zuege());
        TGedaechtnis gelernt;
        Merke(gelernt, erste);
        const TEntscheidung alt = Entscheide(lage, 1, art, gelernt, zug.Zuege());
        QVERIFY(alt.Schuss.phi0 != frisch.Schuss.phi0); // else this round shows nothing
        QTRY_COMPARE_WITH_TIMEOUT(F_Universum->b_phi0->text(), DreiDezimalen(frisch.Schuss.phi0),
                                  30000);
        QCOMPARE(F_Universum->b_v0->text(), DreiDezimalen(frisch.Schuss.v0));
    }

    // The turn at a computer's seat whose station has fallen (a seat left out at the start of
    // the run): with a person in play the computer leaves it to the fire button; with
    // computers alone it passes the turn on and launches nothing.
    void gefalleneStation_data() {
        QTest::addColumn<bool>("nurComputer");
        QTest::newRow("eine Person dabei") << false;
        QTest::newRow("nur Computer") << true;
    }
    void gefalleneStation() {
        QFETCH(bool, nurComputer);
        Feld feld;
        meldeAn(3, 400, 100);
        Spieler[1].aktiv = false;
        --Spieleranzahl;
        if (nurComputer) Spielerarten[2] = Spielerarten[3] = TSpielerart::Leicht;
        F_Universum->BesetzeSitze();
        TComputerzug& zug = F_Universum->Computerzug();
        QSignalSpy feuer(&F_Universum->Runde(), &TRunde::Abgefeuert);
        QSignalSpy zugwechsel(&F_Universum->Runde(), &TRunde::ZugGewechselt);
        zug.Zugwechsel(true);
        if (!nurComputer) {
            QVERIFY(!zug.Denkt());
            LaufeSchleife(Pause * 4);
            QCOMPARE(zugwechsel.count(), 0);
            QCOMPARE(aktuellerSpieler, 1);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(zugwechsel.count() >= 1, 30000);
        QCOMPARE(zugwechsel.first().first().toInt(), 2);
        for (const QList<QVariant>& schuss : feuer) QVERIFY(schuss.first().toInt() != 1);
        QVERIFY(feld.fehler.isEmpty());
    }

    // A seat is "Mensch" unless chosen otherwise; each choice follows its name in the tab
    // order, OK comes last and stays the default; the keyboard alone chooses; an empty name
    // leaves its colour out whoever would play it.
    void anmeldung() {
        Spielumgebung umgebung;
        Spielerarten.fill(TSpielerart::Stark);
        TSpielernamen* d = Spielernamen;
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QCOMPARE(QApplication::focusWidget(), d->Edit[1]);
        QList<QWidget*> reihe;
        for (int i = 1; i <= MaxSpieler; ++i) {
            QCOMPARE(d->Art[std::size_t(i)]->currentText(), QStringLiteral("Mensch"));
            reihe << d->Art[std::size_t(i)]
                  << (i < MaxSpieler ? d->Edit[std::size_t(i + 1)] : static_cast<QWidget*>(d->OK));
        }
        for (QWidget* w : reihe) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w);
        }
        QVERIFY(d->OK->isDefault());
        QCOMPARE(d->Art[1]->count(), Spielerartenanzahl);
        QCOMPARE(d->Art[1]->itemText(3), QStringLiteral("Computer stark"));
        // Right of the colour circles, inside the dialog.
        for (int i = 1; i <= MaxSpieler; ++i) {
            const QRect r = d->Art[std::size_t(i)]->geometry();
            QVERIFY(d->rect().contains(r));
            QVERIFY(r.left() > d->Shape[std::size_t(i)]->geometry().right());
        }

        // Row 3: no name but "Computer stark"; row 2 "Computer leicht", by the keyboard.
        d->Edit[3]->clear();
        d->Art[3]->setCurrentIndex(3);
        d->Art[2]->setFocus();
        QTest::keyClick(d->Art[2], Qt::Key_Down);
        QCOMPARE(d->Art[2]->currentText(), QStringLiteral("Computer leicht"));
        Spielerarten[2] = TSpielerart::Mensch;      // a computer would start thinking at once
        QTest::keyClick(d->Art[2], Qt::Key_Return); // Enter presses OK here too
        QVERIFY(!d->isVisible());
        QCOMPARE(Spielerarten[2], TSpielerart::Leicht);
        QCOMPARE(Spielerarten[1], TSpielerart::Mensch);
        QVERIFY(!Spieler[3].aktiv);
        QCOMPARE(Spieleranzahl, 4);
        QVERIFY(umgebung.fehler.isEmpty());
    }

    // A search whose thread the system refuses: the seat says so, sits the turn out after the
    // pause, and the game goes on; once threads start again the computer shoots.
    void ohneThread_data() {
        QTest::addColumn<bool>("person");
        QTest::newRow("eine Person dabei") << true;
        QTest::newRow("nur Computer") << false;
    }
    void ohneThread() {
        QFETCH(bool, person);
        Feld feld;
        if (!person) Spielerarten[2] = TSpielerart::Leicht;
        F_Universum->BesetzeSitze();
        TComputerzug& zug = F_Universum->Computerzug();
        QSignalSpy feuer(&F_Universum->Runde(), &TRunde::Abgefeuert);
        QSignalSpy wechsel(&F_Universum->Runde(), &TRunde::ZugGewechselt);
        const auto zurueck = qScopeGuard([] { Threadstarter = [](QThread& t) { t.start(); }; });
        Threadstarter = [](QThread&) {};
        zug.Zugwechsel(true);
        QCOMPARE(F_Universum->Statustext(1),
                 Spieler[1].Name +
                     QStringLiteral(" setzt aus: der Computer kann nicht nachdenken."));
        // Without people the turn keeps going round from one computer to the next.
        QVERIFY(LaufeSchleife(Pause * 20, [&] { return wechsel.count() >= (person ? 1 : 3); }));
        if (person) QCOMPARE(aktuellerSpieler, 2);
        QCOMPARE(feuer.count(), 0);
        QVERIFY(person || zug.Denkt());
        Threadstarter = [](QThread& t) { t.start(); };
        if (person) F_Universum->Runde().GibZugWeiter();
        QVERIFY(LaufeSchleife(Pause * 40, [&] { return feuer.count() > 0; }));
        zug.Beenden();
    }

    // With only computers the evaluation goes on by itself; with a person in play it waits.
    void selbstweiter_data() {
        QTest::addColumn<bool>("person");
        QTest::newRow("nur Computer") << false;
        QTest::newRow("eine Person dabei") << true;
    }
    void selbstweiter() {
        QFETCH(bool, person);
        Feld feld;
        Spielerarten[1] = TSpielerart::Leicht;
        Spielerarten[2] = person ? TSpielerart::Mensch : TSpielerart::Leicht;
        F_Universum->Computerzug().Beenden(); // this test watches the window only
        Auswertung->Selbstweiter->setInterval(Pause);
        Auswertung->show();
        QTest::qWait(Pause * 4);
        QCOMPARE(Auswertung->isVisible(), person);
        Auswertung->hide();
    }

    // Five stations, each walled in by its neighbours' planets as far as the test goes: no
    // station falls, and after a minute on the round's clock a round of computers only is
    // rolled anew, with a message; with a person in play nothing happens.
    void stillstand_data() {
        QTest::addColumn<bool>("person");
        QTest::newRow("nur Computer") << false;
        QTest::newRow("eine Person dabei") << true;
    }
    void stillstand() {
        QFETCH(bool, person);
        Spielumgebung umgebung;
        for (int i = 1; i <= MaxSpieler; ++i) {
            Spielerarten[std::size_t(i)] = TSpielerart::Stark;
            meldeAn(i, 150 * i, 300);
            setzePlanet(2 * i - 1, 150 * i, 250, 20);
            setzePlanet(2 * i, 150 * i, 350, 20);
        }
        if (person) Spielerarten[3] = TSpielerart::Mensch;
        aktuellerSpieler = 1;
        F_Universum->resize(1000, 600);
        TComputerzug& zug = F_Universum->Computerzug();
        // The computers plan, but their shots would wait for an event loop the test never runs.
        zug.SetzeBedenkzeit(600000);
        std::int64_t jetzt = 1000;
        F_Universum->Runde().SetzeUhr([&jetzt] { return jetzt; });
        F_Universum->BesetzeSitze();
        F_Universum->Runde().BeginneRunde();
        const std::uint64_t zuege = zug.Zuege();
        Abbruch = false;
        jetzt += TRunde::Stillstandszeit - 1;
        F_Universum->Runde().PruefeStillstand();
        QCOMPARE(zug.Zuege(), zuege);
        jetzt += 1;
        F_Universum->Runde().PruefeStillstand();
        const QString meldung =
            QStringLiteral("Eine Minute lang ist keine Station gefallen: neue Runde!");
        QCOMPARE(F_Universum->Statustext(1) == meldung, !person);
        QCOMPARE(Abbruch.load(), !person);
        // The new round's first turn is planned.
        QCOMPARE(zug.Zuege() > zuege, !person);
        zug.Beenden();
    }
};

VORLANTH_TEST_MAIN(TestComputerzug)
#include "test_computerzug.moc"
