// The battlefield's drawing surface: the pen semantics the game's drawing relies on.
#include "Grundlagen/Zeichenflaeche.h"

#include <QtTest>
#include <limits>
#include <random>

namespace {

// A surface with a few colours scattered over it, so XOR has something to restore.
TZeichenflaeche bunteFlaeche(int w, int h) {
    TZeichenflaeche f(QSize(w, h));
    std::mt19937 zufall(7);
    for (int k = 0; k < w * h / 3; ++k)
        f.SetzePixel(zufall() % w, zufall() % h, zufall() & 0xFFFFFF);
    return f;
}

bool gleich(const QRegion& a, const QRegion& b) {
    return a.xored(b).isEmpty();
}

int zaehle(const TZeichenflaeche& f, Farbwert farbe) {
    int n = 0;
    for (int y = 0; y < f.Groesse().height(); ++y)
        for (int x = 0; x < f.Groesse().width(); ++x) n += f.Pixel(x, y) == farbe;
    return n;
}

} // namespace

class TestZeichenflaeche : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linieOhneEndpunkt_data() {
        QTest::addColumn<QPoint>("von");
        QTest::addColumn<QPoint>("nach");
        QTest::addColumn<int>("pixel");
        QTest::newRow("waagrecht") << QPoint(2, 5) << QPoint(12, 5) << 10;
        QTest::newRow("rueckwaerts") << QPoint(12, 5) << QPoint(2, 5) << 10;
        QTest::newRow("senkrecht hoch") << QPoint(4, 20) << QPoint(4, 3) << 17;
        QTest::newRow("diagonal") << QPoint(1, 1) << QPoint(9, 9) << 8;
        QTest::newRow("flach") << QPoint(0, 0) << QPoint(19, 3) << 19;
        QTest::newRow("steil rueckwaerts") << QPoint(15, 20) << QPoint(11, 0) << 20;
        QTest::newRow("nullange") << QPoint(6, 6) << QPoint(6, 6) << 0;
    }
    void linieOhneEndpunkt() {
        QFETCH(QPoint, von);
        QFETCH(QPoint, nach);
        QFETCH(int, pixel);
        TZeichenflaeche f(QSize(30, 30));
        f.SetzeStiftfarbe(Farbe::Weiss);
        f.moveTo(von.x(), von.y());
        f.lineTo(nach.x(), nach.y());
        QCOMPARE(zaehle(f, Farbe::Weiss), pixel);
        if (pixel > 0) QCOMPARE(f.Pixel(von.x(), von.y()), Farbe::Weiss);
        QCOMPARE(f.Pixel(nach.x(), nach.y()), Farbe::Schwarz);
    }

    // A polyline drawn twice in XOR mode restores every pixel, joints and crossings included.
    void xorPolylinieStelltWiederHer() {
        TZeichenflaeche f = bunteFlaeche(200, 150);
        const QImage vorher = f.Bild().copy();
        std::mt19937 zufall(11);
        std::vector<QPoint> punkte;
        for (int k = 0; k < 300; ++k)
            punkte.emplace_back(int(zufall() % 260) - 30, int(zufall() % 210) - 30);
        f.SetzeStiftmodus(TZeichenflaeche::Modus::Xor);
        f.SetzeStiftfarbe(Farbe::Teal);
        for (int durchgang = 0; durchgang < 2; ++durchgang) {
            f.moveTo(punkte[0].x(), punkte[0].y());
            for (const QPoint& p : punkte) f.lineTo(p.x(), p.y());
            if (durchgang == 0) QVERIFY(f.Bild() != vorher);
        }
        QCOMPARE(f.Bild(), vorher);
    }

    // Erasing segment by segment from the stored end points, in a different order, restores too.
    void xorSegmenteEinzelnGeloescht() {
        TZeichenflaeche f = bunteFlaeche(120, 120);
        const QImage vorher = f.Bild().copy();
        f.SetzeStiftmodus(TZeichenflaeche::Modus::Xor);
        f.SetzeStiftfarbe(Farbe::Gruen);
        const QPoint pfad[] = {{10, 10}, {100, 37}, {55, 110}, {56, 2}, {5, 90}, {110, 110}};
        f.moveTo(pfad[0].x(), pfad[0].y());
        for (const QPoint& p : pfad) f.lineTo(p.x(), p.y());
        for (int k = 5; k >= 1; --k) {
            f.moveTo(pfad[k - 1].x(), pfad[k - 1].y());
            f.lineTo(pfad[k].x(), pfad[k].y());
        }
        QCOMPARE(f.Bild(), vorher);
    }

    void xorBeruehrtNurFarbbits() {
        TZeichenflaeche f(QSize(4, 1));
        f.SetzeStiftmodus(TZeichenflaeche::Modus::Xor);
        f.SetzeStiftfarbe(Farbe::Weiss);
        f.moveTo(0, 0);
        f.lineTo(4, 0);
        QCOMPARE(f.Bild().pixel(0, 0), 0xFFFFFFFFu);
        QCOMPARE(f.Pixel(3, 0), Farbe::Weiss);
    }

    void breiterStiftRund() {
        TZeichenflaeche f(QSize(20, 20));
        f.SetzeStiftbreite(3);
        f.SetzeStiftfarbe(Farbe::Rot);
        f.moveTo(5, 10);
        f.lineTo(12, 10);
        // 3 px wide and covering both ends.
        for (int x = 4; x <= 13; ++x)
            for (int y = 9; y <= 11; ++y) QCOMPARE(f.Pixel(x, y), Farbe::Rot);
        QCOMPARE(f.Pixel(3, 10), Farbe::Schwarz);
        QCOMPARE(f.Pixel(8, 12), Farbe::Schwarz);
        f.SetzeStiftbreite(5);
        f.SetzeStiftfarbe(Farbe::Lime);
        f.moveTo(10, 3);
        f.lineTo(10, 3 + 1);
        QCOMPARE(f.Pixel(8, 3), Farbe::Lime);
        QCOMPARE(f.Pixel(8, 1), Farbe::Schwarz); // round end: the corner stays
    }

    void ausserhalbDesBildes() {
        TZeichenflaeche f(QSize(10, 10));
        QCOMPARE(f.Pixel(-1, 0), Farbe::Ungueltig);
        QCOMPARE(f.Pixel(10, 3), Farbe::Ungueltig);
        QCOMPARE(f.Pixel(3, std::numeric_limits<std::int64_t>::max()), Farbe::Ungueltig);
        const QImage vorher = f.Bild().copy();
        f.SetzePixel(-1, 5, Farbe::Weiss);
        f.SetzePixel(5, 10, Farbe::Weiss);
        f.SetzePixel(std::numeric_limits<std::int64_t>::min(), 0, Farbe::Weiss);
        QCOMPARE(f.Bild(), vorher);
    }

    void extremeKoordinaten_data() {
        QTest::addColumn<qint64>("x0");
        QTest::addColumn<qint64>("y0");
        QTest::addColumn<qint64>("x1");
        QTest::addColumn<qint64>("y1");
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("sichtbar");
        QTest::addColumn<int>("bedeckt"); // pixels of the picture inside the box
        constexpr qint64 max32 = std::numeric_limits<std::int32_t>::max();
        constexpr qint64 min32 = std::numeric_limits<std::int32_t>::min();
        constexpr qint64 max64 = std::numeric_limits<std::int64_t>::max();
        QTest::newRow("quer durch 32 bit")
            << min32 << qint64(5) << max32 << qint64(5) << 1 << true << 0;
        QTest::newRow("diagonal 32 bit") << min32 << min32 << max32 << max32 << 1 << true << 256;
        QTest::newRow("breit quer") << min32 << qint64(5) << max32 << qint64(6) << 3 << true << 16;
        QTest::newRow("ende jenseits 32 bit")
            << qint64(5) << qint64(5) << max32 + 1 << qint64(5) << 1 << false << 0;
        QTest::newRow("64 bit") << qint64(0) << qint64(0) << max64 << max64 << 3 << false << 0;
        QTest::newRow("weit daneben")
            << qint64(-5000000) << qint64(-7) << qint64(5000000) << qint64(-3) << 1 << false << 0;
    }
    void extremeKoordinaten() {
        QFETCH(qint64, x0);
        QFETCH(qint64, y0);
        QFETCH(qint64, x1);
        QFETCH(qint64, y1);
        QFETCH(int, breite);
        QFETCH(bool, sichtbar);
        QFETCH(int, bedeckt);
        TZeichenflaeche f(QSize(16, 16));
        f.SetzeStiftbreite(breite);
        f.SetzeStiftfarbe(Farbe::Weiss);
        f.moveTo(x0, y0);
        f.lineTo(x1, y1);
        QCOMPARE(zaehle(f, Farbe::Weiss) > 0, sichtbar);
        // Ellipse and stretched picture cover what of their box lies on the picture, and
        // nothing else: no wrap-around onto the screen.
        TZeichenflaeche e(QSize(16, 16));
        e.SetzeStiftfarbe(Farbe::Weiss);
        e.SetzePinselfarbe(Farbe::Gelb);
        e.Ellipse(x0, y0, x1, y1);
        QCOMPARE(zaehle(e, Farbe::Weiss) + zaehle(e, Farbe::Gelb), bedeckt);
        TZeichenflaeche g(QSize(16, 16));
        QImage rot(4, 4, QImage::Format_RGB32);
        rot.fill(alsQRgb(Farbe::Rot));
        g.ZeichneBildGestreckt(x0, y0, x1, y1, rot);
        QCOMPARE(zaehle(g, Farbe::Rot), bedeckt);
    }

    void fuellenBisRand() {
        TZeichenflaeche f(QSize(40, 30));
        f.SetzePinselfarbe(Farbe::Gelb);
        // A fuchsia frame around (10..20, 10..20) keeps the fill out.
        f.SetzeStiftfarbe(Farbe::Fuchsia);
        f.moveTo(10, 10);
        f.lineTo(20, 10);
        f.lineTo(20, 20);
        f.lineTo(10, 20);
        f.lineTo(10, 10);
        f.SetzePixel(15, 15, Farbe::Weiss);
        f.SetzePixel(30, 5, Farbe::Weiss);
        f.FuelleBisRand(1, 1, Farbe::Fuchsia);
        QCOMPARE(f.Pixel(30, 5), Farbe::Gelb);
        QCOMPARE(f.Pixel(0, 29), Farbe::Gelb);
        QCOMPARE(f.Pixel(15, 15), Farbe::Weiss);
        QCOMPARE(f.Pixel(10, 15), Farbe::Fuchsia);
        // No border anywhere: everything, stars and all.
        TZeichenflaeche g(QSize(8, 8));
        g.SetzePixel(7, 7, Farbe::Weiss);
        g.FuelleBisRand(1, 1, Farbe::Fuchsia);
        QCOMPARE(zaehle(g, Farbe::Schwarz), 64);
    }

    // However fuchsia comes onto the picture, it still bounds the fill afterwards: the fill's
    // shortcut for a picture without fuchsia must know about every way of drawing it.
    void fuchsiaBegrenztFuellung_data() {
        QTest::addColumn<int>("weg");
        QTest::newRow("Pixel") << 0;
        QTest::newRow("duenne Linie") << 1;
        QTest::newRow("breite Linie") << 2;
        QTest::newRow("Ellipse") << 3;
        QTest::newRow("XOR aus Weiss") << 4;
        QTest::newRow("Bild") << 5;
        QTest::newRow("gestrecktes Bild") << 6;
        QTest::newRow("Fuellung in Fuchsia") << 7;
    }
    void fuchsiaBegrenztFuellung() {
        QFETCH(int, weg);
        TZeichenflaeche f(QSize(20, 20));
        f.FuelleBisRand(0, 0, Farbe::Fuchsia); // a clean start: nothing fuchsia yet
        QImage bild(2, 2, QImage::Format_RGB32);
        bild.fill(alsQRgb(Farbe::Fuchsia));
        f.SetzeStiftfarbe(Farbe::Fuchsia);
        f.SetzePinselfarbe(Farbe::Fuchsia);
        switch (weg) {
        case 0:
            f.SetzePixel(10, 10, Farbe::Fuchsia);
            break;
        case 1:
            f.moveTo(10, 10), f.lineTo(11, 10);
            break;
        case 2:
            f.SetzeStiftbreite(3), f.moveTo(10, 10), f.lineTo(10, 10);
            break;
        case 3:
            f.Ellipse(9, 9, 12, 12);
            break;
        case 4:
            f.SetzePixel(10, 10, Farbe::Weiss);
            f.SetzeStiftfarbe(Farbe::Lime);
            f.SetzeStiftmodus(TZeichenflaeche::Modus::Xor);
            f.moveTo(10, 10), f.lineTo(11, 10);
            break;
        case 5:
            f.ZeichneBild(10, 10, bild);
            break;
        case 6:
            f.ZeichneBildGestreckt(10, 10, 13, 13, bild);
            break;
        case 7:
            f.SetzePixel(0, 0, Farbe::Weiss); // the border of this fill is white
            f.FuelleBisRand(10, 10, Farbe::Weiss);
            break;
        }
        QCOMPARE(f.Pixel(10, 10), Farbe::Fuchsia);
        f.SetzePinselfarbe(Farbe::Gelb);
        f.FuelleBisRand(1, 1, Farbe::Fuchsia);
        QCOMPARE(f.Pixel(10, 10), Farbe::Fuchsia);
        QCOMPARE(f.Pixel(1, 1), weg == 7 ? Farbe::Fuchsia : Farbe::Gelb);
    }

    void ellipseRingMitFuellung() {
        TZeichenflaeche f(QSize(20, 20));
        f.SetzePixel(10, 10, Farbe::Weiss);
        f.SetzePinselfarbe(Farbe::Schwarz);
        f.SetzeStiftfarbe(Farbe::Rot);
        f.Ellipse(5, 5, 15, 15);
        QCOMPARE(f.Pixel(10, 10), Farbe::Schwarz); // filled with the brush
        QCOMPARE(f.Pixel(5, 10), Farbe::Rot);      // left edge
        QCOMPARE(f.Pixel(14, 10), Farbe::Rot);     // right edge, box exclusive
        QCOMPARE(f.Pixel(15, 10), Farbe::Schwarz);
        QCOMPARE(f.Pixel(5, 5), Farbe::Schwarz); // corner outside the ring
    }

    void bildGestrecktNaechsterPixel() {
        QImage quelle(2, 2, QImage::Format_RGB32);
        quelle.setPixel(0, 0, alsQRgb(Farbe::Rot));
        quelle.setPixel(1, 0, alsQRgb(Farbe::Lime));
        quelle.setPixel(0, 1, alsQRgb(Farbe::Gelb));
        quelle.setPixel(1, 1, alsQRgb(Farbe::Weiss));
        TZeichenflaeche f(QSize(10, 10));
        f.ZeichneBildGestreckt(2, 2, 6, 8, quelle); // 4 x 6, right and bottom exclusive
        QCOMPARE(f.Pixel(2, 2), Farbe::Rot);
        QCOMPARE(f.Pixel(3, 4), Farbe::Rot);
        QCOMPARE(f.Pixel(4, 2), Farbe::Lime);
        QCOMPARE(f.Pixel(5, 7), Farbe::Weiss);
        QCOMPARE(f.Pixel(2, 5), Farbe::Gelb);
        QCOMPARE(f.Pixel(6, 2), Farbe::Schwarz);
        QCOMPARE(f.Pixel(2, 8), Farbe::Schwarz);
        f.ZeichneBild(-1, -1, quelle); // natural size, clipped
        QCOMPARE(f.Pixel(0, 0), Farbe::Weiss);
    }

    // Each target pixel takes the source pixel under its centre; at natural size that is
    // the same pixel.
    void bildGestrecktAusDerMitte_data() {
        QTest::addColumn<int>("quelle");
        QTest::addColumn<int>("ziel");
        QTest::addColumn<QList<int>>("spalten");
        QTest::newRow("3 auf 2") << 3 << 2 << QList<int>{0, 2};
        QTest::newRow("3 auf 5") << 3 << 5 << QList<int>{0, 0, 1, 2, 2};
        QTest::newRow("125 auf 4") << 125 << 4 << QList<int>{15, 46, 78, 109};
        QTest::newRow("naturgroesse") << 4 << 4 << QList<int>{0, 1, 2, 3};
        QTest::newRow("vergroessert") << 2 << 5 << QList<int>{0, 0, 1, 1, 1};
    }
    void bildGestrecktAusDerMitte() {
        QFETCH(int, quelle);
        QFETCH(int, ziel);
        QFETCH(QList<int>, spalten);
        // Each source pixel names its column and row.
        QImage bild(quelle, quelle, QImage::Format_RGB32);
        for (int y = 0; y < quelle; ++y)
            for (int x = 0; x < quelle; ++x) bild.setPixel(x, y, qRgb(x, y, 1));
        TZeichenflaeche f(QSize(ziel + 2, ziel + 2));
        f.ZeichneBildGestreckt(1, 1, 1 + ziel, 1 + ziel, bild);
        for (int j = 0; j < ziel; ++j) {
            const QRgb zeile = f.Bild().pixel(1, 1 + j), spalte = f.Bild().pixel(1 + j, 1);
            QCOMPARE(qRed(spalte), spalten[j]);
            QCOMPARE(qGreen(zeile), spalten[j]);
        }
    }

    // A clear leaves the tiles alone that still hold the last clear's colour, for the picture
    // and for the screen. Every way of drawing must make the next clear write its tiles again.
    void fuellungUeberschreibtNurBemaltes_data() {
        QTest::addColumn<int>("weg");
        QTest::newRow("Pixel") << 0;
        QTest::newRow("duenne Linie") << 1;
        QTest::newRow("breite Linie") << 2;
        QTest::newRow("Ellipse") << 3;
        QTest::newRow("XOR") << 4;
        QTest::newRow("Bild") << 5;
        QTest::newRow("gestrecktes Bild") << 6;
        QTest::newRow("Fuellung mit Rand") << 7;
        QTest::newRow("neue Groesse") << 8;
    }
    void fuellungUeberschreibtNurBemaltes() {
        QFETCH(int, weg);
        constexpr int k = TZeichenflaeche::Kachel;
        const int w = 6 * k + 5, h = 4 * k + 3; // partial tiles at the right and the bottom
        TZeichenflaeche f(QSize(w, h));
        f.SetzePinselfarbe(Farbe::Schwarz);
        f.FuelleBisRand(0, 0, Farbe::Fuchsia);
        f.NimmVeraendert();
        QImage bild(3, 3, QImage::Format_RGB32);
        bild.fill(alsQRgb(Farbe::Teal));
        f.SetzeStiftfarbe(Farbe::Weiss);
        f.SetzePinselfarbe(Farbe::Gelb);
        // Drawn in the last, partial tile, where the stretch of a tile past the edge must hold.
        const int x = 6 * k + 2, y = 4 * k + 1;
        switch (weg) {
        case 0:
            f.SetzePixel(x, y, Farbe::Weiss);
            break;
        case 1:
            f.moveTo(x, y), f.lineTo(x + 1, y);
            break;
        case 2:
            f.SetzeStiftbreite(3), f.moveTo(x, y), f.lineTo(x, y);
            break;
        case 3:
            f.Ellipse(x - 1, y - 1, x + 2, y + 2);
            break;
        case 4:
            f.SetzeStiftmodus(TZeichenflaeche::Modus::Xor);
            f.moveTo(x, y), f.lineTo(x + 1, y);
            break;
        case 5:
            f.ZeichneBild(x, y, bild);
            break;
        case 6:
            f.ZeichneBildGestreckt(x, y, x + 2, y + 2, bild);
            break;
        case 7: // a fuchsia pixel bounds the fill, which then reaches the rest of the picture
            f.SetzePixel(0, 0, Farbe::Fuchsia);
            f.FuelleBisRand(x, y, Farbe::Fuchsia);
            f.SetzePixel(0, 0, Farbe::Schwarz);
            break;
        case 8: // the old picture is kept, here with a white pixel
            f.SetzePixel(x, y, Farbe::Weiss);
            f.SetzeGroesse(QSize(w + 1, h + 1));
            break;
        }
        QVERIFY(f.Pixel(x, y) != Farbe::Schwarz);
        f.NimmVeraendert();
        int rufe = 0;
        f.BeiErsterAenderung([&] { ++rufe; });
        f.SetzePinselfarbe(Farbe::Schwarz);
        f.FuelleBisRand(1, 1, Farbe::Fuchsia);
        QCOMPARE(zaehle(f, Farbe::Schwarz), f.Groesse().width() * f.Groesse().height());
        QCOMPARE(rufe, 1);
        QVERIFY(f.NimmVeraendert().contains(QPoint(x, y)));
        // Black again: nothing to write, nothing to show.
        f.FuelleBisRand(1, 1, Farbe::Fuchsia);
        QCOMPARE(rufe, 1);
        QVERIFY(f.NimmVeraendert().isEmpty());
    }

    // Only the tiles that held something else are written and shown again; another colour
    // covers the whole picture.
    void fuellungZeigtNurBemalteKacheln() {
        constexpr int k = TZeichenflaeche::Kachel;
        TZeichenflaeche f(QSize(8 * k, 4 * k));
        f.FuelleBisRand(0, 0, Farbe::Fuchsia);
        f.NimmVeraendert();
        f.SetzePixel(k + 3, 2 * k + 3, Farbe::Weiss);
        f.SetzeStiftfarbe(Farbe::Weiss);
        f.moveTo(4 * k + 1, 1), f.lineTo(6 * k + 1, 1);
        f.NimmVeraendert(); // shown
        f.FuelleBisRand(0, 0, Farbe::Fuchsia);
        QVERIFY(gleich(f.NimmVeraendert(), QRegion(k, 2 * k, k, k) + QRegion(4 * k, 0, 3 * k, k)));
        f.SetzePinselfarbe(Farbe::Gelb);
        f.FuelleBisRand(0, 0, Farbe::Fuchsia);
        QVERIFY(gleich(f.NimmVeraendert(), QRegion(0, 0, 8 * k, 4 * k)));
        QCOMPARE(zaehle(f, Farbe::Gelb), 32 * k * k);
        f.SetzePinselfarbe(Farbe::Schwarz);
        f.FuelleBisRand(0, 0, Farbe::Fuchsia);
        QCOMPARE(zaehle(f, Farbe::Schwarz), 32 * k * k);
    }

    void groesseBehaeltInhalt() {
        TZeichenflaeche f(QSize(10, 10));
        f.SetzePixel(3, 3, Farbe::Weiss);
        f.SetzeGroesse(QSize(5, 5));
        f.SetzeGroesse(QSize(20, 20));
        QCOMPARE(f.Pixel(3, 3), Farbe::Weiss);
        QCOMPARE(f.Pixel(15, 15), Farbe::Schwarz);
    }

    // Memory kept from a larger picture, or reserved ahead, must not show through: a picture
    // made smaller and larger again has exactly the pixels of one that never was larger, and
    // the clear that starts a round removes what the kept part held.
    void neueGroesseWieFrisch_data() {
        QTest::addColumn<bool>("reserviert");
        QTest::newRow("neuer Speicher") << false;
        QTest::newRow("reservierter Speicher") << true;
    }
    void neueGroesseWieFrisch() {
        QFETCH(bool, reserviert);
        const auto weiss = [](TZeichenflaeche& f) {
            f.SetzePinselfarbe(Farbe::Weiss);
            f.FuelleBisRand(0, 0, Farbe::Fuchsia);
        };
        TZeichenflaeche f(QSize(40, 40)), frisch(QSize(10, 10));
        weiss(f);
        f.SetzePixel(35, 5, Farbe::Fuchsia); // beyond the end of a row that stays
        if (reserviert) {
            const QImage flach = f.Bild(); // a shallow copy outlives the surface's old memory
            const QImage vorher = f.Bild().copy();
            f.Reserviere(QSize(128, 96));
            QCOMPARE(f.Groesse(), QSize(40, 40));
            QCOMPARE(f.Bild(), vorher);
            QCOMPARE(flach, vorher);
        }
        f.SetzeGroesse(QSize(10, 10));
        weiss(frisch);
        QCOMPARE(f.Bild(), frisch.Bild());
        f.SetzeGroesse(QSize(100, 70)); // tiles across the edge of the kept part, too
        frisch.SetzeGroesse(QSize(100, 70));
        QCOMPARE(f.Bild(), frisch.Bild());
        f.SetzePixel(90, 60, Farbe::Weiss);
        f.SetzePinselfarbe(Farbe::Schwarz);
        f.FuelleBisRand(1, 1, Farbe::Fuchsia);
        QCOMPARE(zaehle(f, Farbe::Schwarz), 100 * 70);
    }

    // Changes are gathered per tile: far-apart changes do not join into one big rectangle.
    void veraenderteKacheln() {
        constexpr int k = TZeichenflaeche::Kachel;
        TZeichenflaeche f(QSize(10 * k, 5 * k + 7));
        int rufe = 0;
        f.NimmVeraendert();
        f.BeiErsterAenderung([&] { ++rufe; });
        f.SetzePixel(3, 4, Farbe::Weiss);
        f.SetzePixel(9 * k + 1, 5 * k + 2, Farbe::Weiss);
        QCOMPARE(rufe, 1);
        const QRegion r = f.NimmVeraendert();
        QVERIFY(gleich(r, QRegion(0, 0, k, k) + QRegion(9 * k, 5 * k, k, 7)));
        QVERIFY(f.NimmVeraendert().isEmpty());
        f.SetzePixel(10 * k, 0, Farbe::Weiss); // outside: nothing to show
        QCOMPARE(rufe, 1);
        f.SetzeStiftfarbe(Farbe::Weiss);
        f.moveTo(k + 5, 2 * k + 1);
        f.lineTo(3 * k + 5, 2 * k + 1);
        QVERIFY(gleich(f.NimmVeraendert(), QRegion(k, 2 * k, 3 * k, k)));
        QCOMPARE(rufe, 2);
        f.SetzeGroesse(QSize(12 * k, 6 * k)); // a grown picture must be shown whole
        QCOMPARE(rufe, 3);
        QVERIFY(gleich(f.NimmVeraendert(), QRegion(0, 0, 12 * k, 6 * k)));
    }
};

QTEST_GUILESS_MAIN(TestZeichenflaeche)
#include "test_zeichenflaeche.moc"
