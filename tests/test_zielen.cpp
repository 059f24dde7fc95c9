// Mouse aiming: angle and speed from the pointer, the XOR rubber band and trajectory preview,
// and firing on release.
#include "Auswertungsunit/Auswertung.h"
#include "Grundlagen/Runden.h"
#include "Grundlagen/Zahlen.h"
#include "RaumschiffThreads/Raumschiff.h"
#include "Testumgebung.h"
#include "Universum/F_Universum.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <numbers>

namespace {

void meldeAnMit(int i, int x, int y, double v0, double phi0) {
    TSpieler& s = meldeAn(i, x, y);
    s.v0 = v0;
    s.phi0 = s.phiGezeichnet = phi0;
}

void setzePlanetMitMasse(int p, double x, double y, int radius, double masse) {
    setzePlanet(p, x, y, radius, p % 5);
    Planeten[std::size_t(p)].Masse = masse;
}

void zieheMit(int x, int y, bool umschalt = false) {
    F_Universum->FormMouseMove(Qt::LeftButton, umschalt ? Qt::ShiftModifier : Qt::NoModifier, x, y);
}

int zaehle(const QImage& bild, Farbwert farbe) {
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) n += ausQRgb(bild.pixel(x, y)) == farbe;
    return n;
}

int unterschiede(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// A battlefield of 800 x 600 with two planets drawn from their pictures and three stations.
struct Feld : Spielumgebung {
    Feld() {
        F_Universum->resize(800, 600);
        flaeche().SetzeGroesse(F_Universum->size());
        setzePlanetMitMasse(1, 420, 150, 40, 40 * 40 * 40 * 0.05);
        setzePlanetMitMasse(2, 450, 450, 25, 25 * 25 * 25 * 0.05);
        meldeAnMit(1, 200, 300, 5, 0);
        meldeAnMit(2, 700, 350, 3, 90);
        meldeAnMit(3, 650, 100, 4, 180);
        aktuellerSpieler = 1;
        F_Universum->SpielerwerteAnzeigen();
        F_Universum->ZeichnePlanetenNeu();
    }
};

} // namespace

class TestZielen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pointer relative to the station centre (x right, y down) to the edits' texts.
    void zeiger_data() {
        QTest::addColumn<QPoint>("versatz");
        QTest::addColumn<QString>("winkel");
        QTest::addColumn<QString>("v");
        QTest::newRow("50 links") << QPoint(-50, 0) << "0.000"
                                  << "5.000";
        QTest::newRow("30 darunter") << QPoint(0, 30) << "90.000"
                                     << "3.000";
        QTest::newRow("30 darüber") << QPoint(0, -30) << "270.000"
                                    << "3.000";
        QTest::newRow("rechts unten, begrenzt") << QPoint(100, 100) << "135.000"
                                                << "10.000";
        QTest::newRow("3 rechts 4 oben") << QPoint(3, -4) << "233.130"
                                         << "0.500";
        QTest::newRow("auf der Mitte") << QPoint(0, 0) << "90.000"
                                       << "0.000";
        QTest::newRow("links oben") << QPoint(-30, -30) << "315.000"
                                    << "4.243";
        QTest::newRow("genau 100 lang") << QPoint(-60, 80) << "53.130"
                                        << "10.000";
        QTest::newRow("weit draußen") << QPoint(-5000, 0) << "0.000"
                                      << "10.000";
    }
    void zeiger() {
        QFETCH(QPoint, versatz);
        QFETCH(QString, winkel);
        QFETCH(QString, v);
        Feld feld;
        zieheMit(200 + versatz.x(), 300 + versatz.y());
        QCOMPARE(F_Universum->b_phi0->text(), winkel);
        QCOMPARE(F_Universum->b_v0->text(), v);
        // Stored by the edits' handlers; the barrel follows.
        QCOMPARE(Spieler[1].phi0, TextZuZahl(winkel));
        QCOMPARE(Spieler[1].v0, TextZuZahl(v));
        QCOMPARE(Spieler[1].phiGezeichnet, Spieler[1].phi0);
        QVERIFY(F_Universum->GummibandGezeichnet);
        QVERIFY(!F_Universum->VorschauGezeichnet);
        QVERIFY(feld.fehler.isEmpty());
    }

    // Without the left button a move is nothing at all, Shift or not.
    void ohneLinkeTaste_data() {
        QTest::addColumn<Qt::MouseButtons>("knoepfe");
        QTest::addColumn<Qt::KeyboardModifiers>("tasten");
        QTest::newRow("keine") << Qt::MouseButtons() << Qt::KeyboardModifiers();
        QTest::newRow("nur Umschalt")
            << Qt::MouseButtons() << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("rechts") << Qt::MouseButtons(Qt::RightButton) << Qt::KeyboardModifiers();
        QTest::newRow("Mitte mit Umschalt")
            << Qt::MouseButtons(Qt::MiddleButton) << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
    void ohneLinkeTaste() {
        QFETCH(Qt::MouseButtons, knoepfe);
        QFETCH(Qt::KeyboardModifiers, tasten);
        Feld feld;
        const QImage vorher = flaeche().Bild().copy();
        for (const QPoint p : {QPoint(150, 300), QPoint(300, 420), QPoint(200, 300)})
            F_Universum->FormMouseMove(knoepfe, tasten, p.x(), p.y());
        QCOMPARE(F_Universum->b_phi0->text(), QStringLiteral("0.000"));
        QCOMPARE(F_Universum->b_v0->text(), QStringLiteral("5.000"));
        QVERIFY(!F_Universum->GummibandGezeichnet);
        QVERIFY(!F_Universum->VorschauGezeichnet);
        QCOMPARE(unterschiede(flaeche().Bild(), vorher), 0);
    }

    // After the release the picture is pixel for pixel the one before the drag. Each player's
    // last pointer position gives the angle its barrel had, so the station looks as before.
    void flaecheWiederhergestellt_data() {
        QTest::addColumn<QList<QPoint>>("zeiger");
        QTest::addColumn<QList<bool>>("umschalt");
        QTest::addColumn<int>("zugwechselNach"); // moves before the turn passes; -1 never
        // Player 1's home position gives 0.000 / 5.000, player 2's 90.000 / 3.000.
        const QPoint heim1(150, 300), heim2(700, 380);
        QTest::newRow("nur Band") << QList<QPoint>{{260, 340}, {120, 250}, {180, 330}, heim1}
                                  << QList<bool>{false, false, false, false} << -1;
        QTest::newRow("mit Vorschau") << QList<QPoint>{{260, 340}, {100, 380}, {120, 250}, heim1}
                                      << QList<bool>{true, true, true, true} << -1;
        QTest::newRow("Umschalt zuerst losgelassen")
            << QList<QPoint>{{100, 380}, {120, 250}, {260, 340}, {180, 330}, heim1}
            << QList<bool>{true, true, false, false, false} << -1;
        QTest::newRow("Zug wechselt beim Ziehen")
            << QList<QPoint>{{120, 250}, heim1, {650, 420}, {760, 300}, heim2}
            << QList<bool>{true, true, true, false, true} << 2;
    }
    void flaecheWiederhergestellt() {
        QFETCH(QList<QPoint>, zeiger);
        QFETCH(QList<bool>, umschalt);
        QFETCH(int, zugwechselNach);
        Feld feld;
        const QImage vorher = flaeche().Bild().copy();
        for (int k = 0; k < zeiger.size(); ++k) {
            // As the destruction of the current station passes the turn: nothing erased.
            if (k == zugwechselNach) F_Universum->b_neueschiffeClick();
            zieheMit(zeiger[k].x(), zeiger[k].y(), umschalt[k]);
        }
        QVERIFY(zaehle(flaeche().Bild(), Farbe::Gruen) > 0);
        F_Universum->FormMouseUp(zeiger.last().x(), zeiger.last().y());
        QVERIFY(!F_Universum->GummibandGezeichnet);
        QVERIFY(!F_Universum->VorschauGezeichnet);
        // Compared before any flight has taken a step.
        const int n = unterschiede(flaeche().Bild(), vorher);
        QVERIFY2(n == 0, qPrintable(QStringLiteral("%1 pixels differ").arg(n)));
    }

    // Shift pressed or released while aiming shows or erases the preview at once, wherever
    // the focus is; the picture is the one a move with or without Shift gives at that point.
    void umschaltOhneBewegung_data() {
        QTest::addColumn<QString>("fokus");
        QTest::newRow("Winkelfeld") << "b_phi0";
        QTest::newRow("Feuerknopf") << "b_neueschiffe";
        QTest::newRow("Schlachtfeld") << "F_Universum";
    }
    void umschaltOhneBewegung() {
        QFETCH(QString, fokus);
        Feld feld;
        F_Universum->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
        QWidget* w = fokus == "b_phi0"          ? static_cast<QWidget*>(F_Universum->b_phi0)
                     : fokus == "b_neueschiffe" ? static_cast<QWidget*>(F_Universum->b_neueschiffe)
                                                : static_cast<QWidget*>(F_Universum);
        // No band yet: Shift alone draws nothing.
        QTest::keyPress(w, Qt::Key_Shift);
        QVERIFY(!F_Universum->VorschauGezeichnet);
        QTest::keyRelease(w, Qt::Key_Shift);

        const QPoint p(120, 250);
        zieheMit(p.x(), p.y(), true);
        const QImage mitVorschau = flaeche().Bild().copy();
        QVERIFY(zaehle(mitVorschau, Farbe::Teal) > 0);
        // A move without Shift takes the preview away.
        zieheMit(p.x(), p.y());
        const QImage nurBand = flaeche().Bild().copy();
        QVERIFY(!F_Universum->VorschauGezeichnet);
        QCOMPARE(zaehle(nurBand, Farbe::Teal), 0);

        QTest::keyPress(w, Qt::Key_Shift);
        QVERIFY(F_Universum->VorschauGezeichnet);
        QCOMPARE(unterschiede(flaeche().Bild(), mitVorschau), 0);
        QTest::keyRelease(w, Qt::Key_Shift);
        QVERIFY(!F_Universum->VorschauGezeichnet);
        QCOMPARE(unterschiede(flaeche().Bild(), nurBand), 0);
        QVERIFY(feld.fehler.isEmpty());
    }

    // A preview meeting no planet draws 500 segments; one meeting a planet still draws the
    // step in which it touches. At speed 1 to the right each segment is one pixel.
    void vorschauSchritte_data() {
        QTest::addColumn<int>("planeten");
        QTest::addColumn<double>("planetX");
        QTest::addColumn<int>("pixel");
        QTest::newRow("kein Planet") << 0 << 0.0 << 500;
        QTest::newRow("Planet dahinter") << 1 << 0.0 << 500;
        // Contact seen at x = 120 (10^2 + 9 >= 10^2), then one more step to 121.
        QTest::newRow("Planet im Weg") << 1 << 130.0 << 91;
    }
    void vorschauSchritte() {
        QFETCH(int, planeten);
        QFETCH(double, planetX);
        QFETCH(int, pixel);
        Spielumgebung umgebung;
        F_Universum->resize(1000, 200);
        flaeche().SetzeGroesse(F_Universum->size());
        if (planeten) setzePlanetMitMasse(1, planetX, 100, 10, 0); // no pull, contact only
        Spieler[1].X = 20;
        Spieler[1].Y = 100;
        aktuellerSpieler = 1;
        F_Universum->Bahnvorschau(false, 0, 1);
        QCOMPARE(zaehle(flaeche().Bild(), Farbe::Teal), pixel);
        QCOMPARE(ausQRgb(flaeche().Bild().pixel(30, 100)), Farbe::Teal);
        QCOMPARE(ausQRgb(flaeche().Bild().pixel(30 + pixel, 100)), Farbe::Schwarz);
        F_Universum->Bahnvorschau(true, 0, 0);
        QCOMPARE(zaehle(flaeche().Bild(), Farbe::Schwarz), 1000 * 200);
        QVERIFY(!F_Universum->VorschauGezeichnet);
    }

    // The preview of a mouse aim is the path a real projectile with the fired values takes,
    // up to the planet it touches, plus the touching step.
    void vorschauWieFlug() {
        Spielumgebung umgebung;
        F_Universum->resize(900, 600);
        flaeche().SetzeGroesse(F_Universum->size());
        setzePlanetMitMasse(1, 450, 400, 40, 40 * 40 * 40 * 0.05);
        setzePlanetMitMasse(2, 700, 150, 20, 20 * 20 * 20 * 0.05);
        Spieler[1].X = 150;
        Spieler[1].Y = 300;
        Spieler[1].Farbe = Farbe::Rot;
        aktuellerSpieler = 1;
        zieheMit(100, 300, true); // 50 px left: angle 0, speed 5, exactly as written
        QCOMPARE(F_Universum->b_phi0->text(), QStringLiteral("0.000"));
        F_Universum->ZeichneGummiband(0, 0, true);
        const QImage vorschau = flaeche().Bild().copy();
        F_Universum->Bahnvorschau(true, 0, 0);

        const double v = TextZuZahl(F_Universum->b_v0->text());
        const double phi0 = TextZuZahl(F_Universum->b_phi0->text());
        const double a = phi0 * std::numbers::pi / 180;
        TRaumschiff flug(F_Universum->Runde(), &F_Universum->Runde(), F_Universum->Verteiler(),
                         F_Universum->Flaeche(), 1, v, 150 + 10 * std::cos(a),
                         300 - 10 * std::sin(a), phi0, Farbe::Rot);
        flug.Vorbereiten();
        TZeichenflaeche erwartet(flaeche().Groesse());
        erwartet.SetzeStiftmodus(TZeichenflaeche::Modus::Xor);
        erwartet.SetzeStiftfarbe(Farbe::Teal);
        erwartet.moveTo(Runden(flug.x), Runden(flug.y));
        int schritte = 0;
        while (flug.imFlug && schritte < 500) {
            flug.Schritt();
            ++schritte;
            if (flug.imFlug) erwartet.lineTo(Runden(flug.x), Runden(flug.y));
        }
        // Planet 1 lies below the straight line: touching it means the path bent.
        QCOMPARE(Trefferplanet, 1);
        QVERIFY2(schritte > 30, qPrintable(QString::number(schritte)));
        // The projectile stops where it touched; the preview moves on once more.
        erwartet.lineTo(Runden(flug.x + flug.vx), Runden(flug.y + flug.vy));
        QCOMPARE(unterschiede(vorschau, erwartet.Bild()), 0);
    }

    // A drag whose release a modal window takes (the evaluation opening), or a new round begun
    // during a drag: the next round's first drag and release leave no aid of the old one.
    void keineAltenHilfenInDerNaechstenRunde_data() {
        QTest::addColumn<bool>("auswertung");
        QTest::newRow("Auswertung oeffnet") << true;
        QTest::newRow("neue Runde") << false;
    }
    void keineAltenHilfenInDerNaechstenRunde() {
        QFETCH(bool, auswertung);
        Feld feld;
        zieheMit(150, 320, true);
        QVERIFY(F_Universum->GummibandGezeichnet && F_Universum->VorschauGezeichnet);
        if (auswertung) {
            int gruen = -1, teal = -1, fluege = -1;
            QTimer::singleShot(0, [&] {
                gruen = zaehle(flaeche().Bild(), Farbe::Gruen);
                teal = zaehle(flaeche().Bild(), Farbe::Teal);
                fluege = int(F_Universum->Verteiler().Anzahl());
                Auswertung->Button1->click();
            });
            F_Universum->Runde().Auswertungszeit();
            QCOMPARE(gruen, 0); // erased as the window opened
            QCOMPARE(teal, 0);
            QCOMPARE(fluege, 0); // and nothing fired
        } else {
            F_Universum->NeuesSpiel();
        }
        aktuellerSpieler = 1;
        zieheMit(150, 280);
        F_Universum->FormMouseUp(150, 280);
        QCOMPARE(zaehle(flaeche().Bild(), Farbe::Gruen), 0);
        QCOMPARE(zaehle(flaeche().Bild(), Farbe::Teal), 0);
    }

    // In a window smaller than the round's field the whole field is shown scaled down, in one
    // larger in both directions scaled up. A drag there aims at the field point shown under
    // the pointer, as a drag at that point does at full size: the same edits, the same band
    // and preview on the field's own pixels, and the release fires those values. The surface
    // keeps the field's size and pixels.
    void skaliertWieUnskaliert_data() {
        QTest::addColumn<QSize>("fenster");
        QTest::addColumn<QPoint>("zeiger"); // where field point (450, 300) is shown
        QTest::newRow("halb") << QSize(400, 300) << QPoint(225, 150);
        QTest::newRow("halb, Rand oben und unten") << QSize(400, 340) << QPoint(225, 170);
        QTest::newRow("halb, Rand links und rechts") << QSize(460, 300) << QPoint(255, 150);
        QTest::newRow("nur niedriger") << QSize(800, 300) << QPoint(425, 150);
        QTest::newRow("drei Fünftel") << QSize(480, 360) << QPoint(270, 180);
        QTest::newRow("doppelt") << QSize(1600, 1200) << QPoint(900, 600);
        QTest::newRow("doppelt, Rand links und rechts") << QSize(1700, 1200) << QPoint(950, 600);
        QTest::newRow("anderthalb") << QSize(1200, 900) << QPoint(675, 450);
    }
    void skaliertWieUnskaliert() {
        QFETCH(QSize, fenster);
        QFETCH(QPoint, zeiger);
        Spielumgebung umgebung;
        meldeAn(1, 0, 0);
        meldeAn(2, 0, 0);
        F_Universum->resize(800, 600);
        F_Universum->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
        QCOMPARE(F_Universum->size(), QSize(800, 600));
        F_Universum->NeuesSpiel();
        QCOMPARE(F_Universum->Feld(), QSize(800, 600));
        Spieler[1].X = 400;
        Spieler[1].Y = 300;
        aktuellerSpieler = 1;
        // Nothing of the station where the round had put it, and no planet of the round under
        // its new place: a redraw would change either.
        Planetenanzahl = 0;
        setzePlanet(1, 650, 120, 30);
        flaeche().SetzePinselfarbe(Farbe::Schwarz);
        flaeche().FuelleBisRand(1, 1, Farbe::Fuchsia);
        F_Universum->ZeichnePlanetenNeu();
        const auto ziehe = [](QPoint p) {
            QMouseEvent druck(QEvent::MouseButtonPress, p, F_Universum->mapToGlobal(p),
                              Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
            QCoreApplication::sendEvent(F_Universum, &druck);
            QMouseEvent zug(QEvent::MouseMove, p, F_Universum->mapToGlobal(p), Qt::NoButton,
                            Qt::LeftButton, Qt::ShiftModifier);
            QCoreApplication::sendEvent(F_Universum, &zug);
        };

        ziehe(QPoint(450, 300));
        const QString winkel = F_Universum->b_phi0->text();
        const QString v = F_Universum->b_v0->text();
        QCOMPARE(winkel, QStringLiteral("180.000"));
        const QImage erwartet = flaeche().Bild().copy();
        F_Universum->BeendeZielhilfen();
        const QImage vorher = flaeche().Bild().copy();

        F_Universum->resize(fenster);
        QVERIFY(LaufeSchleife(2000, [&] { return F_Universum->size() == fenster; }));
        QVERIFY(F_Universum->Anzeige().skaliert());
        QCOMPARE(unterschiede(flaeche().Bild(), vorher), 0);
        QCOMPARE(flaeche().Groesse(), QSize(800, 600));

        F_Universum->b_phi0->setText(QStringLiteral("0.000"));
        F_Universum->b_v0->setText(QStringLiteral("0.000"));
        ziehe(zeiger);
        QCOMPARE(F_Universum->b_phi0->text(), winkel);
        QCOMPARE(F_Universum->b_v0->text(), v);
        QCOMPARE(flaeche().Groesse(), QSize(800, 600));
        QCOMPARE(unterschiede(flaeche().Bild(), erwartet), 0);
        QMouseEvent los(QEvent::MouseButtonRelease, zeiger, F_Universum->mapToGlobal(zeiger),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(F_Universum, &los);
        QVERIFY(!F_Universum->GummibandGezeichnet && !F_Universum->VorschauGezeichnet);
        QCOMPARE(Spieler[1].phi0, TextZuZahl(winkel));
        QCOMPARE(Spieler[1].v0, TextZuZahl(v));
        QCOMPARE(aktuellerSpieler, 2);
        QVERIFY(umgebung.fehler.isEmpty());
    }

    // A release fires only for a press that began on the battlefield in this round, of any
    // button; a button held from the last round, through the ranking or a new round by the
    // name, neither aims nor fires.
    void loslassenNurNachDruckInDieserRunde_data() {
        QTest::addColumn<Qt::MouseButton>("knopf");
        QTest::addColumn<QString>("dazwischen"); // what comes between press and release
        QTest::addColumn<bool>("feuert");
        QTest::newRow("links") << Qt::LeftButton << "" << true;
        QTest::newRow("rechts") << Qt::RightButton << "" << true;
        QTest::newRow("Mitte") << Qt::MiddleButton << "" << true;
        QTest::newRow("links durch die Rangliste") << Qt::LeftButton << "Rangliste" << false;
        QTest::newRow("rechts durch die Rangliste") << Qt::RightButton << "Rangliste" << false;
        QTest::newRow("links in eine neue Runde") << Qt::LeftButton << "neue Runde" << false;
        QTest::newRow("ohne Druck") << Qt::LeftButton << "kein Druck" << false;
    }
    void loslassenNurNachDruckInDieserRunde() {
        QFETCH(Qt::MouseButton, knopf);
        QFETCH(QString, dazwischen);
        QFETCH(bool, feuert);
        Feld feld;
        F_Universum->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
        const QPoint p(150, 320);
        if (dazwischen != "kein Druck") {
            QMouseEvent druck(QEvent::MouseButtonPress, p, F_Universum->mapToGlobal(p), knopf,
                              knopf, Qt::NoModifier);
            QCoreApplication::sendEvent(F_Universum, &druck);
        }
        if (dazwischen == "Rangliste") {
            QTimer::singleShot(0, [] { Auswertung->Button1->click(); });
            F_Universum->Runde().Auswertungszeit();
        } else if (dazwischen == "neue Runde") {
            F_Universum->NeuesSpiel();
        }
        aktuellerSpieler = 1;
        F_Universum->SpielerwerteAnzeigen();
        const QString winkel = F_Universum->b_phi0->text();
        QMouseEvent zug(QEvent::MouseMove, p, F_Universum->mapToGlobal(p), Qt::NoButton, knopf,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(F_Universum, &zug);
        QCOMPARE(F_Universum->GummibandGezeichnet, feuert && knopf == Qt::LeftButton);
        if (!feuert) QCOMPARE(F_Universum->b_phi0->text(), winkel);
        QMouseEvent los(QEvent::MouseButtonRelease, p, F_Universum->mapToGlobal(p), knopf,
                        Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(F_Universum, &los);
        QCOMPARE(aktuellerSpieler, feuert ? 2 : 1);
        if (!feuert) QCOMPARE(F_Universum->Verteiler().Anzahl(), std::size_t(0));
        QVERIFY(!F_Universum->GummibandGezeichnet);
        QVERIFY(feld.fehler.isEmpty());
    }

    // Real mouse events: a click without moving fires the edits' values, a right click fires,
    // a double click fires twice (current and next player); the aids are gone afterwards.
    void loslassenFeuert() {
        Feld feld;
        F_Universum->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
        F_Universum->b_phi0->setText(QStringLiteral("12.500"));
        QTest::mouseClick(F_Universum, Qt::LeftButton, {}, QPoint(400, 300));
        QCOMPARE(Spieler[1].phi0, 12.5);
        QCOMPARE(aktuellerSpieler, 2);
        QTest::mouseClick(F_Universum, Qt::RightButton, {}, QPoint(400, 300));
        QCOMPARE(aktuellerSpieler, 3);
        // As the window system delivers a double click: press, release, double click, release.
        QTest::mouseClick(F_Universum, Qt::LeftButton, {}, QPoint(400, 300));
        QTest::mouseDClick(F_Universum, Qt::LeftButton, {}, QPoint(400, 300));
        QTest::mouseRelease(F_Universum, Qt::LeftButton, {}, QPoint(400, 300));
        QCOMPARE(aktuellerSpieler, 2);

        // A drag by real events: press, moves with the button held, release.
        // Player 2 at (700, 350) is on: pointer 50 px to the right.
        const QPoint p1(730, 350), p2(750, 350);
        QMouseEvent druck(QEvent::MouseButtonPress, p2, F_Universum->mapToGlobal(p2),
                          Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(F_Universum, &druck);
        for (const QPoint p : {p1, p2}) {
            QMouseEvent zug(QEvent::MouseMove, p, F_Universum->mapToGlobal(p), Qt::NoButton,
                            Qt::LeftButton, Qt::ShiftModifier);
            QCoreApplication::sendEvent(F_Universum, &zug);
        }
        QVERIFY(F_Universum->GummibandGezeichnet && F_Universum->VorschauGezeichnet);
        QCOMPARE(F_Universum->b_phi0->text(), QStringLiteral("180.000"));
        QMouseEvent los(QEvent::MouseButtonRelease, p2, F_Universum->mapToGlobal(p2),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(F_Universum, &los);
        QVERIFY(!F_Universum->GummibandGezeichnet && !F_Universum->VorschauGezeichnet);
        QCOMPARE(Spieler[2].phi0, 180.0);
        QCOMPARE(Spieler[2].v0, 5.0);
        QCOMPARE(aktuellerSpieler, 3);
        QVERIFY(feld.fehler.isEmpty());
    }
};

VORLANTH_TEST_MAIN(TestZielen)
#include "test_zielen.moc"
