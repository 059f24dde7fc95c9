// The battlefield's window: shown maximised for the round, and restored to its centred
// 640 x 480 with the whole frame on the screen; a field of another size than the client area
// shown whole, scaled to fit. Run under a real window manager too
// (tests/e2e/wiederherstellen.sh).
#include "Testumgebung.h"
#include "Universum/F_Universum.h"
#include "Universum/Feldanzeige.h"
#include "Universum/Statuszeile.h"

#include <QFrame>
#include <QPainter>
#include <QScreen>

namespace {

// The window as the screen shows it.
QImage gezeigt() {
    return F_Universum->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestSchlachtfeldfenster : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wiederherstellen() {
        Spielumgebung umgebung;
        const QRect platz = F_Universum->screen()->availableGeometry();
        F_Universum->ZeigeMaximiert();
        QVERIFY(F_Universum->windowState() & Qt::WindowMaximized);
        QCOMPARE(F_Universum->size(), F_Universum->Flaeche().Groesse());
        QCOMPARE(F_Universum->normalGeometry().size(), QSize(640, 480));
        F_Universum->showNormal();
        QVERIFY(LaufeSchleife(5000, [] { return F_Universum->size() == QSize(640, 480); }));
        // The window manager may place the frame a moment after the size.
        LaufeSchleife(300);
        const QRect rahmen = F_Universum->frameGeometry();
        QVERIFY2(platz.contains(rahmen), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(rahmen.x())
                                                        .arg(rahmen.y())
                                                        .arg(rahmen.width())
                                                        .arg(rahmen.height())));
        const QPoint abweichung = F_Universum->geometry().center() - platz.center();
        QVERIFY(abweichung.manhattanLength() <= 40);
        F_Universum->close();
    }

    // The maximised size is recognised within one device pixel, and at a fractional scale
    // through the rounding of the logical values.
    void fuelltVerfuegbarenPlatz_data() {
        QTest::addColumn<qreal>("verhaeltnis");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("fuellt");
        // Available 1280 x 770, frame 1 px at the sides and 20 px above.
        QTest::newRow("100 %, genau") << 1.0 << QSize(1278, 750) << true;
        QTest::newRow("100 %, ein Pixel schmaler") << 1.0 << QSize(1277, 750) << true;
        QTest::newRow("100 %, zwei Pixel niedriger") << 1.0 << QSize(1278, 748) << false;
        QTest::newRow("100 %, wiederhergestellt") << 1.0 << QSize(640, 480) << false;
        QTest::newRow("150 %, gerundet") << 1.5 << QSize(1277, 751) << true;
        QTest::newRow("150 %, zwei Pixel") << 1.5 << QSize(1276, 750) << false;
        QTest::newRow("200 %, genau") << 2.0 << QSize(1278, 750) << true;
        QTest::newRow("200 %, zwei Gerätepixel") << 2.0 << QSize(1278, 749) << false;
    }
    void fuelltVerfuegbarenPlatz() {
        QFETCH(qreal, verhaeltnis);
        QFETCH(QSize, client);
        QFETCH(bool, fuellt);
        QCOMPARE(TF_Universum::FuelltVerfuegbarenPlatz(client, QMargins(1, 20, 1, 0),
                                                       QRect(0, 30, 1280, 770), verhaeltnis),
                 fuellt);
    }

    // On a scaled screen every row of the field looks alike: one-pixel lines every third row
    // come out equally bright at 150 % (where the field pixel for pixel would make them one and
    // two device pixels thick by turns), and as whole device pixels at 100 % and 200 %.
    void feldteilGleichmaessig_data() {
        QTest::addColumn<qreal>("verhaeltnis");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("150 %") << 1.5;
        QTest::newRow("200 %") << 2.0;
    }
    void feldteilGleichmaessig() {
        QFETCH(qreal, verhaeltnis);
        QImage feld(40, 40, QImage::Format_RGB32);
        feld.fill(Qt::black);
        for (int y = 0; y < feld.height(); y += 3)
            for (int x = 0; x < feld.width(); ++x) feld.setPixel(x, y, qRgb(255, 255, 255));
        const int seite = int(std::lround(40 * verhaeltnis));
        QImage schirm(seite, seite, QImage::Format_RGB32);
        schirm.setDevicePixelRatio(verhaeltnis);
        schirm.fill(Qt::red);
        {
            QPainter p(&schirm);
            ZeichneFeldteil(p, QPoint(0, 0), feld, feld.rect(), verhaeltnis);
        }
        // The brightness each line leaves on the screen, from the row before it to the row
        // after it.
        std::vector<double> linien;
        for (int r = 3; r < 36; r += 3) {
            double summe = 0;
            for (int y = int(std::floor((r - 1) * verhaeltnis));
                 y < int(std::ceil((r + 2) * verhaeltnis)); ++y)
                summe += qGreen(schirm.pixel(seite / 2, y));
            linien.push_back(summe);
        }
        const auto [tiefst, hoechst] = std::minmax_element(linien.begin(), linien.end());
        QVERIFY2(*hoechst - *tiefst <= 0.1 * *hoechst,
                 qPrintable(QStringLiteral("%1 .. %2").arg(*tiefst).arg(*hoechst)));
        QVERIFY(std::abs(*hoechst - 255 * verhaeltnis) <= 2);           // a line's light, not more
        QVERIFY(schirm.pixel(seite - 1, seite - 1) != qRgb(255, 0, 0)); // nothing left undrawn
    }

    // Where a field is shown: pixel for pixel while it fits the client area in one direction
    // and within it in the other, otherwise the largest size that fits with the field's
    // aspect, centred.
    void feldanzeige_data() {
        QTest::addColumn<QSize>("feld");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRect>("ziel"); // empty: shown pixel for pixel
        QTest::newRow("keine Runde") << QSize() << QSize(640, 480) << QRect();
        QTest::newRow("gleich groß") << QSize(1280, 770) << QSize(1280, 770) << QRect();
        QTest::newRow("nur breiter") << QSize(1280, 770) << QSize(1920, 770) << QRect();
        QTest::newRow("wiederhergestellt")
            << QSize(1280, 770) << QSize(640, 480) << QRect(0, 47, 640, 385);
        QTest::newRow("nur schmaler")
            << QSize(1280, 770) << QSize(1279, 770) << QRect(0, 0, 1279, 769);
        QTest::newRow("nur niedriger")
            << QSize(800, 600) << QSize(800, 300) << QRect(200, 0, 400, 300);
        QTest::newRow("hoch im breiten")
            << QSize(800, 1000) << QSize(640, 480) << QRect(128, 0, 384, 480);
        QTest::newRow("wieder maximiert")
            << QSize(640, 480) << QSize(1280, 770) << QRect(126, 0, 1027, 770);
        QTest::newRow("doppelt") << QSize(640, 480) << QSize(1280, 960) << QRect(0, 0, 1280, 960);
        QTest::newRow("ein Pixel größer")
            << QSize(640, 480) << QSize(641, 481) << QRect(0, 0, 641, 481);
    }
    void feldanzeige() {
        QFETCH(QSize, feld);
        QFETCH(QSize, client);
        QFETCH(QRect, ziel);
        const TFeldanzeige a = Feldanzeige(feld, client);
        QCOMPARE(a.skaliert(), !ziel.isEmpty());
        if (!a.skaliert()) return;
        QCOMPARE(a.ziel, ziel);
        QCOMPARE(a.vergroessert, ziel.width() > feld.width());
        // Every field column and row is shown in one client column or row, scaled up in as many
        // as it covers, and the mouse there gives back a point of the field pixels those client
        // pixels show.
        const auto spanne = [&](int gezeigt, int f) {
            return a.verkleinert ? std::pair{1, 1} : std::pair{gezeigt / f, gezeigt / f + 2};
        };
        for (int s = 0; s < feld.width(); ++s) {
            const QRect c = ClientbereichAusFeld(a, QRegion(s, 0, 1, 1)).boundingRect();
            const auto [wenigstens, hoechstens] = spanne(ziel.width(), feld.width());
            QVERIFY(c.width() >= wenigstens && c.width() <= hoechstens);
            QVERIFY(FeldpunktAusClient(a, QPointF(c.left(), 0)).x <= s);
            QVERIFY(FeldpunktAusClient(a, QPointF(c.left() + c.width(), 0)).x > s);
        }
        for (int s = 0; s < feld.height(); ++s) {
            const QRect c = ClientbereichAusFeld(a, QRegion(0, s, 1, 1)).boundingRect();
            const auto [wenigstens, hoechstens] = spanne(ziel.height(), feld.height());
            QVERIFY(c.height() >= wenigstens && c.height() <= hoechstens);
            QVERIFY(FeldpunktAusClient(a, QPointF(0, c.top())).y <= s);
            QVERIFY(FeldpunktAusClient(a, QPointF(0, c.top() + c.height())).y > s);
        }
        // The pointer over a client pixel aims at a field pixel that client pixel shows.
        for (int t = ziel.left(); t <= ziel.right(); ++t) {
            const std::int64_t s = FeldpunktAusClient(a, QPointF(t, ziel.top())).x;
            QVERIFY(
                ClientbereichAusFeld(a, QRegion(int(s), 0, 1, 1)).contains(QPoint(t, ziel.top())));
        }
        QVERIFY(ClientbereichAusFeld(a, QRegion(0, 0, feld.width(), feld.height())) ==
                QRegion(a.ziel));
    }

    // Scaled up by a fractional factor, every row of the field gets the same light: one-pixel
    // lines every third row come out equally bright, each with a line's light times the
    // factor, where the nearest field pixel would make them two and three pixels thick by turns.
    void vergroessertGleichmaessig_data() {
        QTest::addColumn<int>("seite"); // of the client area, for a field of 40 x 40
        QTest::newRow("doppelt") << 80;
        QTest::newRow("zweieinviertel") << 90;
        QTest::newRow("anderthalb") << 60;
        QTest::newRow("ein Pixel mehr") << 41;
    }
    void vergroessertGleichmaessig() {
        QFETCH(int, seite);
        QImage feld(40, 40, QImage::Format_RGB32);
        feld.fill(Qt::black);
        for (int y = 0; y < feld.height(); y += 3)
            for (int x = 0; x < feld.width(); ++x) feld.setPixel(x, y, qRgb(255, 255, 255));
        const TFeldanzeige a = Feldanzeige(feld.size(), QSize(seite, seite));
        QVERIFY(a.vergroessert);
        const QImage gezeigt = VergroesserterAusschnitt(a, feld, a.ziel);
        const double mass = double(seite) / feld.height();
        std::vector<int> linien;
        for (int r = 3; r < 36; r += 3) {
            int summe = 0;
            for (int y = int((r - 1) * mass); y < int(std::ceil((r + 2) * mass)); ++y)
                summe += qGreen(gezeigt.pixel(seite / 2, y));
            linien.push_back(summe);
        }
        const auto [tiefst, hoechst] = std::minmax_element(linien.begin(), linien.end());
        QVERIFY2(*hoechst - *tiefst <= 4,
                 qPrintable(QStringLiteral("%1 .. %2").arg(*tiefst).arg(*hoechst)));
        QVERIFY(std::abs(*hoechst - 255 * mass) <= 4);
    }

    // A round's field in a window that shrinks below it, or grows beyond it in both directions,
    // is shown whole, scaled, with the one-pixel lines still there; the surface keeps the
    // field. At the field's size again the window shows the surface as it is.
    void skaliertGanzGezeigt_data() {
        QTest::addColumn<QSize>("feld");
        QTest::addColumn<QSize>("fenster");
        QTest::addColumn<QRect>("ziel");
        QTest::newRow("verkleinert")
            << QSize(800, 600) << QSize(400, 340) << QRect(0, 20, 400, 300);
        QTest::newRow("vergrößert")
            << QSize(400, 300) << QSize(1000, 700) << QRect(33, 0, 933, 700);
    }
    void skaliertGanzGezeigt() {
        QFETCH(QSize, feld);
        QFETCH(QSize, fenster);
        QFETCH(QRect, ziel);
        Spielumgebung umgebung;
        for (int i = 1; i <= MaxSpieler; ++i) meldeAn(i, 0, 0);
        F_Universum->resize(feld);
        F_Universum->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
        F_Universum->NeuesSpiel();
        QCOMPARE(F_Universum->Feld(), feld);
        // A one-pixel trail right across the field, near its bottom edge, on an odd row: every
        // second row shown alone would miss it.
        const int spur = feld.height() - 9;
        flaeche().SetzeStiftfarbe(Farbe::Rot);
        flaeche().moveTo(0, spur);
        flaeche().lineTo(feld.width(), spur);
        const QImage bild = flaeche().Bild().copy();
        // What the panel and the status bar cover is theirs.
        const auto himmel = [](QImage b) {
            const QRect pult = F_Universum->Panel1->geometry();
            for (int y = 0; y < b.height(); ++y)
                for (int x = 0; x < b.width(); ++x)
                    if (pult.contains(x, y) || y >= F_Universum->height() - TStatuszeile::Hoehe)
                        b.setPixel(x, y, 0xff000000u);
            return b;
        };
        LaufeSchleife(50);
        QCOMPARE(himmel(gezeigt()), himmel(bild));

        F_Universum->resize(fenster);
        QVERIFY(LaufeSchleife(2000, [&] { return F_Universum->size() == fenster; }));
        LaufeSchleife(50);
        QCOMPARE(flaeche().Bild(), bild);
        const TFeldanzeige a = F_Universum->Anzeige();
        QCOMPARE(a.ziel, ziel);
        QImage erwartet(F_Universum->size(), QImage::Format_RGB32);
        erwartet.fill(0xff000000u);
        const QImage skaliert = a.verkleinert ? VerkleinerterAusschnitt(a, bild, a.ziel)
                                              : VergroesserterAusschnitt(a, bild, a.ziel);
        for (int y = 0; y < skaliert.height(); ++y)
            for (int x = 0; x < skaliert.width(); ++x)
                erwartet.setPixel(x + ziel.x(), y + ziel.y(), skaliert.pixel(x, y));
        QCOMPARE(himmel(gezeigt()), himmel(erwartet));
        // Every station, also those beyond the window's first field, is there in its colour
        // where the scale puts it.
        const double mass = double(ziel.width()) / feld.width();
        const int umkreis = std::max(3, int(6 * mass));
        for (int i = 1; i <= MaxSpieler; ++i) {
            const TSpieler& s = Spieler[std::size_t(i)];
            const int mx = int(s.X * mass), my = int(s.Y * mass);
            int n = 0;
            for (int y = my - umkreis; y <= my + umkreis; ++y)
                for (int x = mx - umkreis; x <= mx + umkreis; ++x)
                    n += ausQRgb(skaliert.pixel(x, y)) == s.Farbe;
            QVERIFY2(n >= 4, qPrintable(QStringLiteral("station %1: %2 pixels").arg(i).arg(n)));
        }
        // The trail is unbroken, in its own colour along the middle of the rows it is shown in.
        const int zeile = int((spur + 0.5) * ziel.height() / feld.height());
        for (int x = 0; x < ziel.width(); ++x)
            QCOMPARE(ausQRgb(skaliert.pixel(x, zeile)), Farbe::Rot);

        // Back to the field's size: pixel for pixel again.
        F_Universum->resize(feld);
        QVERIFY(LaufeSchleife(2000, [&] { return F_Universum->size() == feld; }));
        LaufeSchleife(50);
        QVERIFY(!F_Universum->Anzeige().skaliert());
        QCOMPARE(himmel(gezeigt()), himmel(flaeche().Bild()));
        F_Universum->close();
    }
};

VORLANTH_TEST_MAIN(TestSchlachtfeldfenster)
#include "test_schlachtfeldfenster.moc"
