// The fire action and the turn advance.
#include "Computerspieler/Computerzug.h"
#include "Grundlagen/Threadstart.h"
#include "Grundlagen/Zahlen.h"
#include "RaumschiffThreads/Raumschiff.h"
#include "Testumgebung.h"
#include "Universum/F_Universum.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <numbers>

namespace {

// Each slot with values of its own, so a mix-up shows.
void meldeAnMitWerten(int i, int x = 100, int y = 100) {
    TSpieler& s = meldeAn(i, x, y);
    s.v0 = i;
    s.phi0 = s.phiGezeichnet = 10.0 * i;
}

std::vector<TRaumschiff*> fluege() {
    std::vector<TRaumschiff*> v;
    for (QThread* t : F_Universum->Verteiler().Threads())
        if (auto* r = qobject_cast<TRaumschiff*>(t)) v.push_back(r);
    return v;
}

} // namespace

class TestFeuer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zugwechsel_data() {
        QTest::addColumn<QList<int>>("imSpiel");
        QTest::addColumn<int>("aktuell");
        QTest::addColumn<int>("naechster");
        QTest::newRow("2 und 4, 2 am Zug") << QList<int>{2, 4} << 2 << 4;
        QTest::newRow("2 und 4, 4 am Zug: ueber 5 hinweg") << QList<int>{2, 4} << 4 << 2;
        QTest::newRow("keiner im Spiel") << QList<int>{} << 3 << 3;
        QTest::newRow("aktueller nicht im Spiel") << QList<int>{2, 3} << 1 << 2;
        QTest::newRow("aktueller nicht im Spiel, zurueck") << QList<int>{2} << 4 << 2;
        QTest::newRow("eine Station uebrig") << QList<int>{3} << 3 << 3;
        QTest::newRow("4 und 5, 4 am Zug") << QList<int>{4, 5} << 4 << 5;
        QTest::newRow("nur 5 im Spiel") << QList<int>{5} << 1 << 5;
        QTest::newRow("alle fuenf, 5 am Zug") << QList<int>{1, 2, 3, 4, 5} << 5 << 1;
    }
    void zugwechsel() {
        QFETCH(QList<int>, imSpiel);
        QFETCH(int, aktuell);
        QFETCH(int, naechster);
        SpielerZuruecksetzen();
        for (int i : imSpiel) Spieler[std::size_t(i)].aktiv = true;
        QCOMPARE(TF_Universum::NaechsterSpieler(aktuell), naechster);
    }

    // The edit texts are stored exactly as converted, the flight starts at the barrel's tip
    // with them, Abbruch is cleared, the turn passes and the panel shows the next player.
    void feuertMitDenEditTexten() {
        Spielumgebung umgebung;
        meldeAnMitWerten(1, 300, 400);
        meldeAnMitWerten(2, 500, 200);
        aktuellerSpieler = 1;
        F_Universum->b_v0->setText(QStringLiteral("25"));
        F_Universum->b_phi0->setText(QStringLiteral("-0.1"));
        QCOMPARE(Spieler[1].v0, 19.99); // the change handler clamps ...
        Abbruch = true;
        F_Universum->b_neueschiffeClick();
        QCOMPARE(Spieler[1].v0, 25.0); // ... the fire action does not
        QCOMPARE(Spieler[1].phi0, -0.1);
        QVERIFY(!Abbruch);
        const auto f = fluege();
        QCOMPARE(int(f.size()), 1);
        const TRaumschiff& r = *f[0];
        const double a = -0.1 * std::numbers::pi / 180;
        QCOMPARE(r.Schuetze, 1);
        QCOMPARE(r.v0, 25.0);
        QCOMPARE(r.phi0, -0.1);
        QCOMPARE(r.x0, 300 + 10 * std::cos(a));
        QCOMPARE(r.y0, 400 - 10 * std::sin(a));
        QCOMPARE(r.Farbe, Farbe::Rot);
        QCOMPARE(aktuellerSpieler, 2);
        QCOMPARE(F_Universum->L_Spielername->text(), QStringLiteral("Spieler grün"));
        QCOMPARE(F_Universum->b_v0->text(), QStringLiteral("2.000"));
        QCOMPARE(F_Universum->b_phi0->text(), QStringLiteral("20.000"));
    }

    // A slot that is not in play fires nothing, but stores the values, clears Abbruch and
    // passes the turn.
    void nichtImSpielFeuertNichts() {
        Spielumgebung umgebung;
        meldeAnMitWerten(3);
        aktuellerSpieler = 1;
        F_Universum->b_v0->setText(QStringLiteral("-0.1"));
        F_Universum->b_phi0->setText(QStringLiteral("725"));
        Abbruch = true;
        F_Universum->b_neueschiffeClick();
        QVERIFY(fluege().empty());
        QCOMPARE(Spieler[1].v0, -0.1);
        QCOMPARE(Spieler[1].phi0, 725.0);
        QVERIFY(!Abbruch);
        QCOMPARE(aktuellerSpieler, 3);
    }

    // A text beyond the double range: nothing after the failing conversion happens.
    void ueberlauf_data() {
        QTest::addColumn<QString>("v");
        QTest::addColumn<QString>("phi");
        QTest::addColumn<double>("v0");
        QTest::addColumn<double>("phi0");
        QTest::newRow("Geschwindigkeit")
            << QStringLiteral("1e400") << QStringLiteral("33") << 1.0 << 10.0;
        QTest::newRow("Winkel: die Geschwindigkeit ist schon gespeichert")
            << QStringLiteral("7") << QStringLiteral("-1e400") << 7.0 << 10.0;
    }
    void ueberlauf() {
        QFETCH(QString, v);
        QFETCH(QString, phi);
        QFETCH(double, v0);
        QFETCH(double, phi0);
        Spielumgebung umgebung;
        meldeAnMitWerten(1);
        meldeAnMitWerten(2);
        aktuellerSpieler = 1;
        F_Universum->b_v0->blockSignals(true);
        F_Universum->b_phi0->blockSignals(true);
        F_Universum->b_v0->setText(v);
        F_Universum->b_phi0->setText(phi);
        F_Universum->b_v0->blockSignals(false);
        F_Universum->b_phi0->blockSignals(false);
        Abbruch = true;
        // By the button, as a player does: the error reaches the error box.
        F_Universum->b_neueschiffe->click();
        QCOMPARE(umgebung.fehler, QStringList{QStringLiteral("Überlauf bei Fließkommaoperation.")});
        QCOMPARE(Spieler[1].v0, v0);
        QCOMPARE(Spieler[1].phi0, phi0);
        QVERIFY(Abbruch.load());
        QVERIFY(fluege().empty());
        QCOMPARE(aktuellerSpieler, 1);
        // Called directly, the error comes out of the handler.
        QVERIFY_THROWS_EXCEPTION(TFliesskommaueberlauf, F_Universum->b_neueschiffeClick());
    }

    // A shot whose thread the system refuses ends as a flight does: deleted, never counted
    // in, the turn passed; the next shot flies.
    void flugOhneThread() {
        Spielumgebung umgebung;
        meldeAnMitWerten(1);
        meldeAnMitWerten(2, 400, 300);
        const auto zurueck = qScopeGuard([] { Threadstarter = [](QThread& t) { t.start(); }; });
        Threadstarter = [](QThread&) {};
        F_Universum->b_neueschiffeClick();
        QVERIFY(fluege().empty());
        QCOMPARE(aktuellerSpieler, 2);
        QCOMPARE(RaketenImOrbit, 0);
        Threadstarter = [](QThread& t) { t.start(); };
        F_Universum->b_neueschiffeClick();
        QCOMPARE(int(fluege().size()), 1);
        QCOMPARE(aktuellerSpieler, 1);
    }

    // Firing never waits for the earlier shots.
    void mehrereSchuesseZugleich() {
        Spielumgebung umgebung;
        meldeAnMitWerten(1);
        meldeAnMitWerten(2, 400, 300);
        for (int k = 0; k < 6; ++k) F_Universum->b_neueschiffeClick();
        QCOMPARE(int(fluege().size()), 6);
        QCOMPARE(aktuellerSpieler, 1);
        int von1 = 0;
        for (const TRaumschiff* r : fluege()) von1 += r->Schuetze == 1;
        QCOMPARE(von1, 3);
    }

    // Every way the panel fires acts for a person's seat only: on a computer's turn nothing is
    // launched, the turn stays, and the status bar says whose turn it is.
    void feuerwegeAmZug_data() {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<bool>("computer");
        for (const char* weg : {"Knopf", "Enter", "Alt+F", "Leertaste", "Loslassen"}) {
            QTest::addRow("%s, Mensch am Zug", weg) << QString::fromLatin1(weg) << false;
            QTest::addRow("%s, Computer am Zug", weg) << QString::fromLatin1(weg) << true;
        }
    }
    void feuerwegeAmZug() {
        QFETCH(QString, weg);
        QFETCH(bool, computer);
        Spielumgebung umgebung;
        F_Universum->resize(800, 600);
        flaeche().SetzeGroesse(F_Universum->size());
        meldeAnMitWerten(3, 200, 300);
        meldeAnMitWerten(4, 600, 300);
        if (computer) Spielerarten[3] = TSpielerart::Leicht;
        F_Universum->BesetzeSitze();
        // The computer thinks, but not within this test.
        F_Universum->Computerzug().SetzeBedenkzeit(600000);
        aktuellerSpieler = 3;
        F_Universum->SpielerwerteAnzeigen();
        F_Universum->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
        F_Universum->activateWindow();
        if (weg == u"Knopf") {
            QTest::mouseClick(F_Universum->b_neueschiffe, Qt::LeftButton);
        } else if (weg == u"Enter") {
            F_Universum->b_v0->setFocus();
            QTest::keyClick(F_Universum->b_v0, Qt::Key_Return);
        } else if (weg == u"Alt+F") {
            QTest::keyClick(F_Universum->windowHandle(), Qt::Key_F, Qt::AltModifier);
        } else if (weg == u"Leertaste") {
            F_Universum->b_neueschiffe->setFocus();
            QTest::keyClick(F_Universum->b_neueschiffe, Qt::Key_Space);
        } else {
            QTest::mouseClick(F_Universum, Qt::LeftButton, {}, QPoint(400, 500));
        }
        // A mnemonic presses the button for a moment before it clicks.
        if (computer) {
            QTRY_COMPARE(F_Universum->Statustext(1), QStringLiteral("Computer gelb ist am Zug"));
            QVERIFY(fluege().empty());
            QCOMPARE(aktuellerSpieler, 3);
        } else {
            QTRY_COMPARE(aktuellerSpieler, 4);
            QCOMPARE(int(fluege().size()), 1);
            QCOMPARE(fluege()[0]->Schuetze, 3);
        }
        QVERIFY(umgebung.fehler.isEmpty());
    }
};

VORLANTH_TEST_MAIN(TestFeuer)
#include "test_feuer.moc"
