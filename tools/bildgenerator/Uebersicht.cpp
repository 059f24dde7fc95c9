// A contact sheet of the pictures, for looking at them: each enlarged three times, and the
// planets at the sizes the game stretches them to, by nearest pixel as the game does.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: %s <Bilderordner> <Ausgabe.png>\n", argv[0]);
        return 2;
    }
    const QDir ordner(QString::fromLocal8Bit(argv[1]));
    const auto lade = [&](const char* name) {
        return QImage(ordner.filePath(QString::fromLatin1(name) + QStringLiteral(".png")))
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto gross = [](const QImage& b, int faktor) {
        return b.scaled(b.size() * faktor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    };

    QImage blatt(1935, 900, QImage::Format_RGB32);
    blatt.fill(Qt::black);
    QPainter maler(&blatt);
    int x = 10;
    for (const char* name : {"erde", "neptun", "jupiter", "jupiter2", "mond"}) {
        const QImage b = lade(name);
        maler.drawImage(x, 10, gross(b, 3));
        int xx = x;
        for (int seite : {20, 40, 80, 125}) {
            maler.drawImage(xx, 400,
                            b.scaled(seite, seite, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            xx += seite + 10;
        }
        x += 385;
    }
    maler.drawImage(10, 560, gross(lade("blast"), 8));
    maler.drawImage(180, 560, gross(lade("symbol"), 8));
    maler.drawImage(446, 560, gross(lade("hintergrund"), 3));
    // The background as the two dialogs show it, smoothly stretched.
    const QImage h = lade("hintergrund");
    maler.drawImage(770, 560, h.scaled(425, 281, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    maler.drawImage(1205, 560, h.scaled(385, 233, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    maler.drawImage(1600, 560, lade("blast"));
    maler.drawImage(1640, 560, lade("symbol"));
    maler.end();
    return blatt.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
