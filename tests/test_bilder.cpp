// The game's pictures as built into the program: what the game relies on when it draws them.
#include <QImage>
#include <QtTest>
#include <cmath>
#include <numbers>

class TestBilder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Q_INIT_RESOURCE(bilder); }

    void bilder_data() {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QSize>("groesse");
        // Radius of the round body around the centre outside which all must be black; 0: none.
        QTest::addColumn<double>("radius");
        QTest::newRow("erde") << "erde.png" << QSize(125, 125) << 63.0;
        QTest::newRow("neptun") << "neptun.png" << QSize(125, 125) << 63.0;
        QTest::newRow("jupiter") << "jupiter.png" << QSize(125, 125) << 63.0;
        QTest::newRow("jupiter2") << "jupiter2.png" << QSize(125, 125) << 63.0;
        QTest::newRow("mond") << "mond.png" << QSize(125, 125) << 63.0;
        QTest::newRow("blast") << "blast.png" << QSize(20, 20) << 10.0;
        QTest::newRow("hintergrund") << "hintergrund.png" << QSize(104, 105) << 0.0;
        QTest::newRow("symbol") << "symbol.png" << QSize(32, 32) << 0.0;
        // The dialogs' pictures on dense screens: the same at twice the size.
        QTest::newRow("erde@2x") << "erde@2x.png" << QSize(250, 250) << 126.0;
        QTest::newRow("neptun@2x") << "neptun@2x.png" << QSize(250, 250) << 126.0;
        QTest::newRow("jupiter@2x") << "jupiter@2x.png" << QSize(250, 250) << 126.0;
        QTest::newRow("jupiter2@2x") << "jupiter2@2x.png" << QSize(250, 250) << 126.0;
        QTest::newRow("mond@2x") << "mond@2x.png" << QSize(250, 250) << 126.0;
        QTest::newRow("blast@2x") << "blast@2x.png" << QSize(40, 40) << 20.0;
        QTest::newRow("hintergrund@2x") << "hintergrund@2x.png" << QSize(208, 210) << 0.0;
    }

    void bilder() {
        QFETCH(QString, datei);
        QFETCH(QSize, groesse);
        QFETCH(double, radius);
        const QImage bild(QStringLiteral(":/bilder/") + datei);
        QVERIFY2(!bild.isNull(), qPrintable(datei));
        QCOMPARE(bild.size(), groesse);
        QCOMPARE(bild.format(), QImage::Format_Indexed8);
        QVERIFY(bild.colorCount() <= 256);

        const QPointF mitte(groesse.width() / 2.0, groesse.height() / 2.0);
        qsizetype koerper = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QRgb farbe = bild.pixel(x, y);
                // The flood fill that colours the sky stops at pure fuchsia.
                if ((farbe & 0xFFFFFFu) == 0xFF00FFu)
                    QFAIL(qPrintable(QStringLiteral("Fuchsia bei %1,%2").arg(x).arg(y)));
                if (radius <= 0) continue;
                const QPointF d = QPointF(x + 0.5, y + 0.5) - mitte;
                // Drawn opaque on the black sky: nothing may show around the body.
                if (std::hypot(d.x(), d.y()) > radius) {
                    if (farbe != qRgb(0, 0, 0))
                        QFAIL(qPrintable(QStringLiteral("nicht schwarz bei %1,%2").arg(x).arg(y)));
                } else if (farbe != qRgb(0, 0, 0)) {
                    ++koerper;
                }
            }
        // A planet fills its square; a shrunken or shifted disc would leave most of it black.
        if (radius > 20) QVERIFY(koerper > 0.9 * std::numbers::pi * radius * radius);
    }
};

QTEST_GUILESS_MAIN(TestBilder)
#include "test_bilder.moc"
