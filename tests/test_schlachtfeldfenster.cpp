// The battlefield's window: shown maximised for the round, and restored to its centred
// 640 x 480 with the whole frame on the screen; a field larger than the client area shown
// whole, scaled down. Run under a real window manager too (tests/e2e/wiederherstellen.sh).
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

    // Where a field is shown: pixel for pixel while the client area holds it, otherwise the
    // largest size that fits with the field's aspect, centred.
    void feldanzeige_data() {
        QTest::addColumn<QSize>("feld");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRect>("ziel"); // empty: shown pixel for pixel
        QTest::newRow("keine Runde") << QSize() << QSize(640, 480) << QRect();
        QTest::newRow("gleich groß") << QSize(1280, 770) << QSize(1280, 770) << QRect();
        QTest::newRow("größer") << QSize(640, 480) << QSize(1280, 770) << QRect();
        QTest::newRow("wiederhergestellt")
            << QSize(1280, 770) << QSize(640, 480) << QRect(0, 47, 640, 385);
        QTest::newRow("nur schmaler")
            << QSize(1280, 770) << QSize(1279, 770) << QRect(0, 0, 1279, 769);
        QTest::newRow("nur niedriger")
            << QSize(800, 600) << QSize(800, 300) << QRect(200, 0, 400, 300);
        QTest::newRow("hoch im breiten")
            << QSize(800, 1000) << QSize(640, 480) << QRect(128, 0, 384, 480);
    }
    void feldanzeige() {
        QFETCH(QSize, feld);
        QFETCH(QSize, client);
        QFETCH(QRect, ziel);
        const TFeldanzeige a = Feldanzeige(feld, client);
        QCOMPARE(a.verkleinert, !ziel.isEmpty());
        if (!a.verkleinert) return;
        QCOMPARE(a.ziel, ziel);
        // Every field column and row is shown in one client column or row, and the mouse there
        // gives back a point of the field pixels that client pixel shows.
        for (int s = 0; s < feld.width(); ++s) {
            const QRect c = ClientbereichAusFeld(a, QRegion(s, 0, 1, 1)).boundingRect();
            QCOMPARE(c.width(), 1);
            QVERIFY(FeldpunktAusClient(a, QPointF(c.left(), 0)).x <= s);
            QVERIFY(FeldpunktAusClient(a, QPointF(c.left() + 1, 0)).x > s);
        }
        for (int s = 0; s < feld.height(); ++s) {
            const QRect c = ClientbereichAusFeld(a, QRegion(0, s, 1, 1)).boundingRect();
            QCOMPARE(c.height(), 1);
            QVERIFY(FeldpunktAusClient(a, QPointF(0, c.top())).y <= s);
            QVERIFY(FeldpunktAusClient(a, QPointF(0, c.top() + 1)).y > s);
        }
        QVERIFY(ClientbereichAusFeld(a, QRegion(0, 0, feld.width(), feld.height())) ==
                QRegion(a.ziel));
    }

    // A round's field in a window that shrinks below it is shown whole, scaled down, with the
    // one-pixel lines still there; the surface keeps the field. At full size the window shows
    // the surface as it is.
    void verkleinertGanzGezeigt() {
        Spielumgebung umgebung;
        for (int i = 1; i <= MaxSpieler; ++i) meldeAn(i, 0, 0);
        F_Universum->resize(800, 600);
        F_Universum->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Universum));
        F_Universum->NeuesSpiel();
        // A one-pixel trail right across the field, near its bottom edge, on an odd row: every
        // second row shown alone would miss it.
        flaeche().SetzeStiftfarbe(Farbe::Rot);
        flaeche().moveTo(0, 591);
        flaeche().lineTo(800, 591);
        const QImage feld = flaeche().Bild().copy();
        // What the panel and the status bar cover is theirs.
        const auto himmel = [](QImage bild) {
            const QRect pult = F_Universum->Panel1->geometry();
            for (int y = 0; y < bild.height(); ++y)
                for (int x = 0; x < bild.width(); ++x)
                    if (pult.contains(x, y) || y >= F_Universum->height() - TStatuszeile::Hoehe)
                        bild.setPixel(x, y, 0xff000000u);
            return bild;
        };
        LaufeSchleife(50);
        QCOMPARE(himmel(gezeigt()), himmel(feld));

        F_Universum->resize(400, 340);
        QVERIFY(LaufeSchleife(2000, [] { return F_Universum->size() == QSize(400, 340); }));
        LaufeSchleife(50);
        QCOMPARE(flaeche().Bild(), feld);
        const TFeldanzeige a = F_Universum->Anzeige();
        QCOMPARE(a.ziel, QRect(0, 20, 400, 300));
        QImage erwartet(F_Universum->size(), QImage::Format_RGB32);
        erwartet.fill(0xff000000u);
        const QImage klein = VerkleinerterAusschnitt(a, feld, a.ziel);
        for (int y = 0; y < klein.height(); ++y)
            for (int x = 0; x < klein.width(); ++x) erwartet.setPixel(x, y + 20, klein.pixel(x, y));
        QCOMPARE(himmel(gezeigt()), himmel(erwartet));
        // Every station, also those beyond 400 x 300, is there in its colour.
        for (int i = 1; i <= MaxSpieler; ++i) {
            const TSpieler& s = Spieler[std::size_t(i)];
            int n = 0;
            for (int y = s.Y / 2 - 3; y <= s.Y / 2 + 3; ++y)
                for (int x = s.X / 2 - 3; x <= s.X / 2 + 3; ++x)
                    n += ausQRgb(klein.pixel(x, y)) == s.Farbe;
            QVERIFY2(n >= 4, qPrintable(QStringLiteral("station %1: %2 pixels").arg(i).arg(n)));
        }
        // The trail is unbroken.
        for (int x = 0; x < 400; ++x) QCOMPARE(ausQRgb(klein.pixel(x, 295)), Farbe::Rot);

        // Back to the field's size: pixel for pixel again.
        F_Universum->resize(800, 600);
        QVERIFY(LaufeSchleife(2000, [] { return F_Universum->size() == QSize(800, 600); }));
        LaufeSchleife(50);
        QVERIFY(!F_Universum->Anzeige().verkleinert);
        QCOMPARE(himmel(gezeigt()), himmel(flaeche().Bild()));
        F_Universum->close();
    }
};

VORLANTH_TEST_MAIN(TestSchlachtfeldfenster)
#include "test_schlachtfeldfenster.moc"
