// What a window system may ask of the game's windows: maximise, full screen, minimise and back,
// on every window and in the middle of a round, and the basic flow of a game. Run on a real
// platform (tests/e2e/wayland.sh under a headless Wayland compositor, tests/e2e/skaliert.sh on
// a scaled X display); any warning of Qt's fails it, and a protocol error ends it.
#include "Auswertungsunit/Auswertung.h"
#include "Spielernameneingabe/Spielernamen.h"
#include "Testumgebung.h"
#include "Titel/Willkommen.h"
#include "Universum/F_Universum.h"
#include "Universum/SpinButton.h"
#include "info/f_info.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace {

// Long enough for a compositor's configure, the answer and the next frame.
constexpr int Antwortzeit = 400;

// Waits for the answer, then has every window draw itself: the first frame in the new state is
// where a compositor checks the size.
void warte() {
    LaufeSchleife(Antwortzeit);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->repaint();
    LaufeSchleife(Antwortzeit / 4);
}

bool aufWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// What a title bar's maximise and its restore ask for, and a full-screen state and its end,
// each answered before the next.
void maximiereUndStelleWiederHer(QWidget* w) {
    w->showMaximized();
    warte();
    w->showNormal();
    warte();
    w->showFullScreen();
    warte();
    w->showNormal();
    warte();
}

// The window's controls lie as they were laid out, shifted to the middle of whatever size it
// has: kind's place in the window for a window of the design size.
bool mittig(QWidget* w, QWidget* kind, QSize entwurf, QPoint ort) {
    const QSize rest = (w->size() - entwurf).expandedTo(QSize(0, 0));
    return kind->mapTo(w, QPoint(0, 0)) == ort + QPoint(rest.width() / 2, rest.height() / 2);
}

// The welcome window, "Wer spielt mit?", the ranking and the instructions, each with a control;
// then the battlefield.
QWidget* festesFenster(int i) {
    QWidget* const tafel[] = {Willkommen, Spielernamen, Auswertung, f_info, F_Universum};
    return tafel[i];
}
QWidget* knopfIn(int i) {
    QWidget* const tafel[] = {Willkommen->b_Start, Spielernamen->OK, Auswertung->Button1,
                              f_info->Button1};
    return tafel[i];
}

void festeFensterZeilen() {
    QTest::addColumn<int>("fenster");
    QTest::newRow("Willkommen") << 0;
    QTest::newRow("Wer spielt mit?") << 1;
    QTest::newRow("Die Halle der Tapferen") << 2;
    QTest::newRow("Anleitung") << 3;
}

// What Qt's own title bar does with its minimise button: it asks the native window, not the
// widget.
void minimiereWieDieTitelleiste(QWidget* w) {
    w->windowHandle()->setWindowState(Qt::WindowMinimized);
}

// The window is on the screen: drawn anew, it is still exposed once the compositor has had
// time to answer the frame. (A window the compositor keeps off the screen sends no frame back,
// and Qt then takes it for hidden.)
bool aufDemSchirm(QWidget* w) {
    warte();
    w->repaint();
    warte();
    return w->isVisible() && !w->isMinimized() && w->windowHandle()->isExposed();
}

// Two named seats, played by people; the first round laid out on the maximised battlefield.
void beginneSpiel() {
    Willkommen->b_Start->click();
    for (int i = 3; i <= 5; ++i) Spielernamen->Edit[std::size_t(i)]->clear();
    Spielernamen->OK->click();
    QVERIFY(F_Universum->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
    QCOMPARE(Spieleranzahl, 2);
}

// The round's stations are where they were drawn.
bool stationenGezeichnet() {
    for (int i = 1; i <= 2; ++i) {
        const TSpieler& s = Spieler[std::size_t(i)];
        if (s.aktiv && F_Universum->Flaeche().Pixel(s.X - 5, s.Y) != s.Farbe) return false;
    }
    return true;
}

} // namespace

class TestFensterwuensche : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // Anything Qt warns about, the platform's protocol complaints included, is a fault.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    // A window of one size answers maximise and full screen without ending the program, keeps
    // its controls in the middle and is back at its own size once restored.
    void festeFensterMaximiert_data() { festeFensterZeilen(); }
    void festeFensterMaximiert() {
        QFETCH(int, fenster);
        Spielumgebung umgebung;
        QWidget* w = festesFenster(fenster);
        QWidget* knopf = knopfIn(fenster);
        const QSize entwurf = w->size();
        const QPoint ort = knopf->pos();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->showMaximized();
        warte();
        QVERIFY(w->isVisible());
        QVERIFY(mittig(w, knopf, entwurf, ort));
        maximiereUndStelleWiederHer(w);
        QVERIFY(w->isVisible());
        QVERIFY(LaufeSchleife(2000, [&] { return w->size() == entwurf; }));
        QVERIFY(mittig(w, knopf, entwurf, ort));
        w->hide();
    }

    // No window the game goes on through is lost to a minimise, also one from Qt's own title
    // bar: the welcome window and the registration come back, the battlefield too where nothing
    // else could bring it back (Wayland) and in the state it had; the ranking and the
    // instructions, which the compositor alone could bring back, go on as their button does.
    void minimiert_data() {
        festeFensterZeilen();
        QTest::newRow("Schlachtfeld") << 4;
        // Opened anew over the ranking, it would cover it: the ranking goes on as its button does.
        QTest::newRow("Schlachtfeld unter der Rangliste") << 5;
    }
    void minimiert() {
        QFETCH(int, fenster);
        Spielumgebung umgebung;
        // Elsewhere a minimised dialog comes back with the window it belongs to, and the
        // battlefield from the window manager's list, at the player's hand.
        if ((fenster == 2 || fenster == 3) && !aufWayland())
            QSKIP("a window manager brings it back");
        if (fenster >= 4 && !aufWayland()) QSKIP("the battlefield may be minimised here");
        const bool unterRangliste = fenster == 5;
        if (unterRangliste) fenster = 4;
        QWidget* w = festesFenster(fenster);
        if (fenster == 2 || fenster == 4) beginneSpiel();
        const int planeten = Planetenanzahl;
        if (fenster == 2 || unterRangliste) {
            Spieler[2].aktiv = false;
            Spieleranzahl = 1;
        }
        bool weiter = false, vonSelbst = false;
        QTimer::singleShot(0, [&] {
            if (fenster < 2) w->show();
            QVERIFY(QTest::qWaitForWindowExposed(unterRangliste ? Auswertung : w));
            minimiereWieDieTitelleiste(w);
            warte();
            weiter = true;
            vonSelbst = !(unterRangliste ? Auswertung : w)->isVisible();
            // A dialog still open is ended here, so that the test goes on.
            if (Auswertung->isVisible()) Auswertung->Button1->click();
            if (fenster == 3 && f_info->isVisible()) f_info->Button1->click();
        });
        if (fenster == 2 || unterRangliste) F_Universum->Runde().Auswertungszeit();
        if (fenster == 3) Willkommen->b_info->click(); // opens the instructions modally
        QVERIFY(LaufeSchleife(3000, [&] { return weiter; }));
        if (unterRangliste) {
            QVERIFY(vonSelbst);
            QCOMPARE(Spieleranzahl, 2);
        }
        if (fenster < 2 || fenster == 4) {
            QVERIFY(aufDemSchirm(w));
        } else if (fenster == 2) {
            QVERIFY(vonSelbst);
            QCOMPARE(Spieleranzahl, 2);
            QVERIFY(!Auswertung->isVisible());
        } else {
            QVERIFY(vonSelbst);
            QVERIFY(Willkommen->isVisible());
        }
        if (fenster == 4) {
            QVERIFY(F_Universum->isMaximized());
            if (!unterRangliste) QCOMPARE(Planetenanzahl, planeten);
            QVERIFY(LaufeSchleife(2000, stationenGezeichnet));
            F_Universum->close();
        }
    }

    // The close box of a window the game goes on through, as the window system sends it. On
    // Wayland, where Qt's own title bar shows one on every window, it does what the window's
    // button does: OK starts the game, "o&k" brings the welcome window back, "Los, weiter!" the
    // next round. Elsewhere those windows ask for no close box, and a close (Alt+F4) is refused.
    // The battlefield's ends the game everywhere.
    void schliessen_data() {
        QTest::addColumn<int>("fenster");
        QTest::newRow("Wer spielt mit?") << 1;
        QTest::newRow("Die Halle der Tapferen") << 2;
        QTest::newRow("Anleitung") << 3;
        QTest::newRow("Schlachtfeld") << 4;
    }
    void schliessen() {
        QFETCH(int, fenster);
        Spielumgebung umgebung;
        QWidget* w = festesFenster(fenster);
        const bool wieKnopf = aufWayland() || fenster == 4;
        if (fenster == 1) {
            Willkommen->b_Start->click();
            QVERIFY(QTest::qWaitForWindowExposed(Spielernamen));
        }
        if (fenster == 2 || fenster == 4) beginneSpiel();
        if (fenster == 2) {
            Spieler[2].aktiv = false;
            Spieleranzahl = 1;
        }
        bool gefragt = false, nochOffen = false;
        const auto schliesse = [&] {
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCloseEvent e;
            QSpontaneKeyEvent::setSpontaneous(&e);
            // Straight to notify: sendEvent would take the mark off again.
            QCoreApplication::instance()->notify(w, &e);
            if (e.isAccepted()) w->hide(); // as the window system's close then does
            // Whatever the box does, it does within the answer's time.
            LaufeSchleife(Antwortzeit, [w] { return !w->isVisible(); });
            gefragt = true;
            nochOffen = w->isVisible();
            // A dialog still open is ended here, so that the test goes on.
            if (fenster == 2 && Auswertung->isVisible()) Auswertung->Button1->click();
            if (fenster == 3 && f_info->isVisible()) f_info->Button1->click();
        };
        if (fenster == 2 || fenster == 3) {
            QTimer::singleShot(0, schliesse);
            if (fenster == 2) F_Universum->Runde().Auswertungszeit(); // modal
            if (fenster == 3) Willkommen->b_info->click();            // modal
        } else {
            schliesse();
        }
        QVERIFY(gefragt);
        QCOMPARE(nochOffen, !wieKnopf);
        if (!wieKnopf) return;
        switch (fenster) {
        case 1:
            QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
            QCOMPARE(Spieleranzahl, 5);
            F_Universum->close();
            break;
        case 2:
            QCOMPARE(Spieleranzahl, 2);
            QVERIFY(F_Universum->isVisible());
            F_Universum->close();
            break;
        case 3:
            QVERIFY(Willkommen->isVisible());
            break;
        default:
            QVERIFY(!Willkommen->isVisible());
            QVERIFY(!Spielernamen->isVisible());
        }
    }

    // A new round in the restored battlefield is laid out for it; maximised again, that round's
    // field fills the screen, scaled up, every station where the scale puts it.
    void neueRundeWiederhergestellt() {
        Spielumgebung umgebung;
        beginneSpiel();
        const QSize gross = F_Universum->size();
        F_Universum->showNormal();
        QVERIFY(LaufeSchleife(5000, [&] { return F_Universum->size() != gross; }));
        warte();
        F_Universum->NeuesSpiel(); // as "Los, weiter!" does
        const QSize feld = F_Universum->Feld();
        QCOMPARE(feld, F_Universum->size());
        F_Universum->showMaximized();
        QVERIFY(LaufeSchleife(5000, [&] { return F_Universum->size() == gross; }));
        warte();
        const TFeldanzeige a = F_Universum->Anzeige();
        QVERIFY(a.vergroessert);
        QVERIFY(a.ziel.height() == gross.height() || a.ziel.width() == gross.width());
        const QImage bild = F_Universum->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal dichte = bild.devicePixelRatio();
        const double mass = double(a.ziel.width()) / feld.width();
        const int umkreis = int(6 * mass * dichte);
        for (int i = 1; i <= 2; ++i) {
            const TSpieler& s = Spieler[std::size_t(i)];
            const QPoint mitte =
                (a.ziel.topLeft() + QPoint(int(s.X * mass), int(s.Y * mass))) * dichte;
            int n = 0;
            for (int y = mitte.y() - umkreis; y <= mitte.y() + umkreis; ++y)
                for (int x = mitte.x() - umkreis; x <= mitte.x() + umkreis; ++x)
                    n += bild.valid(x, y) && ausQRgb(bild.pixel(x, y)) == s.Farbe;
            QVERIFY2(n >= 4, qPrintable(QStringLiteral("station %1: %2 pixels").arg(i).arg(n)));
        }
        F_Universum->close();
    }

    // During a round, with a shot in flight and at the ranking, every request of every title
    // bar ends nothing: the round goes on as it was.
    void inDerRunde() {
        Spielumgebung umgebung;
        beginneSpiel();
        const int planeten = Planetenanzahl;
        // Should the shot hit a station meanwhile, its round-end timer would open the modal
        // ranking inside one of the waits below, where nothing ends it; the ranking comes when
        // the test asks for it.
        QTimer* const rundenende = F_Universum->Runde().tim_auswertung;
        rundenende->blockSignals(true);
        F_Universum->b_neueschiffe->click();
        QVERIFY(LaufeSchleife(2000, [] { return RaketenImOrbit > 0; }));
        maximiereUndStelleWiederHer(F_Universum);
        F_Universum->showMinimized();
        warte();
        F_Universum->showMaximized();
        warte();
        QVERIFY(F_Universum->isVisible());
        QCOMPARE(Planetenanzahl, planeten);
        QVERIFY(LaufeSchleife(2000, stationenGezeichnet));

        bool offen = false;
        QTimer::singleShot(0, [&] {
            // Whatever fails here, the modal window goes, or the test would wait on it for ever.
            const auto weiter = qScopeGuard([] {
                if (Auswertung->isVisible()) Auswertung->Button1->click();
            });
            // A slow machine (the thread checker's build) may take its time to show it.
            QVERIFY(QTest::qWaitForWindowExposed(Auswertung, 30000));
            maximiereUndStelleWiederHer(Auswertung);
            offen = Auswertung->isVisible();
        });
        Spieler[2].aktiv = false;
        Spieleranzahl = 1;
        rundenende->stop();
        rundenende->blockSignals(false);
        F_Universum->Runde().Auswertungszeit();
        QVERIFY(offen);
        QVERIFY(F_Universum->isVisible());
        QCOMPARE(Spieleranzahl, 2);
        QVERIFY(LaufeSchleife(2000, stationenGezeichnet));
        F_Universum->close();
    }

    // The dialogs' pictures carry the screen's density: drawn from pictures of twice the size
    // above 100 %, the pictures themselves at 100 %.
    void bilderDerDialoge() {
        Spielumgebung umgebung;
        const qreal erwartet = Willkommen->devicePixelRatioF() > 1 ? 2 : 1;
        for (const QLabel* l : {Willkommen->Erde, Willkommen->Mond, Willkommen->Blast,
                                Willkommen->Neptun, Auswertung->Hintergrund}) {
            QCOMPARE(l->pixmap().devicePixelRatio(), erwartet);
            QCOMPARE(l->pixmap().deviceIndependentSize().toSize(),
                     l == Willkommen->Blast         ? QSize(20, 20)
                     : l == Auswertung->Hintergrund ? QSize(104, 105)
                                                    : QSize(125, 125));
        }
    }

    // The spin buttons' arrows are drawn as shapes: on a dense screen their edges are smooth,
    // shades between the arrow's black and the button's face; at 100 % they are the two
    // colours of the pattern alone.
    void pfeileDerSpinButtons() {
        Spielumgebung umgebung;
        beginneSpiel();
        for (TSpinButton* knopf : {F_Universum->SpinButton1, F_Universum->SpinButton2}) {
            const QImage bild = knopf->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QSet<QRgb> farben;
            for (int y = 0; y < bild.height(); ++y)
                for (int x = 0; x < bild.width(); ++x) farben.insert(bild.pixel(x, y));
            if (knopf->devicePixelRatioF() > 1)
                QVERIFY2(farben.size() > 2, qPrintable(knopf->objectName()));
            else
                QCOMPARE(farben.size(), 2);
        }
        F_Universum->close();
    }

    // The welcome window's lines are whole at this scale: each as wide as its text needs,
    // inside the window, and clear of the other lines and of the buttons.
    void texteDesWillkommensGanz() {
        Spielumgebung umgebung;
        Willkommen->show();
        QVERIFY(QTest::qWaitForWindowExposed(Willkommen));
        const QList<QLabel*> zeilen{Willkommen->Label1, Willkommen->Label2, Willkommen->Label3,
                                    Willkommen->Label4, Willkommen->Label5};
        for (const QLabel* l : zeilen) {
            const QString wer = l->text();
            QVERIFY2(Willkommen->rect().contains(l->geometry()), qPrintable(wer));
            QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(wer));
            for (const QLabel* anderes : zeilen)
                if (anderes != l)
                    QVERIFY2(!l->geometry().intersects(anderes->geometry()), qPrintable(wer));
            for (const QWidget* knopf : {static_cast<QWidget*>(Willkommen->b_Start),
                                         static_cast<QWidget*>(Willkommen->b_info),
                                         static_cast<QWidget*>(Willkommen->b_Mitspielen)})
                QVERIFY2(!l->geometry().intersects(knopf->geometry()), qPrintable(wer));
        }
    }

    // The whole way of a game: welcome, registration, the battlefield, a shot, a station's fall
    // that ends the round, the ranking and the next round.
    void spielablauf() {
        Spielumgebung umgebung;
        Willkommen->show();
        QVERIFY(QTest::qWaitForWindowExposed(Willkommen));
        beginneSpiel();
        QVERIFY(LaufeSchleife(2000, stationenGezeichnet));
        F_Universum->Verteiler().SetzeFlugtempoSofort(true);
        F_Universum->b_neueschiffe->click();
        QVERIFY(LaufeSchleife(10000, [] { return RaketenImOrbit == 0; }));
        bool rangliste = false;
        QTimer pruefung;
        QObject::connect(&pruefung, &QTimer::timeout, [&] {
            if (!Auswertung->isVisible() || rangliste) return;
            rangliste = true;
            Auswertung->Button1->click();
        });
        pruefung.start(20);
        if (Spieleranzahl == 2) F_Universum->Runde().LoescheSpieler(2, 0, 0);
        QVERIFY(LaufeSchleife(15000, [&] { return rangliste && !Auswertung->isVisible(); }));
        QCOMPARE(Spieleranzahl, 2);
        QVERIFY(LaufeSchleife(2000, stationenGezeichnet));
        F_Universum->close();
    }
};

VORLANTH_TEST_MAIN(TestFensterwuensche)
#include "test_fensterwuensche.moc"
