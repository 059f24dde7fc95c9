#include "Grundlagen/Bilder.h"

#include <array>

namespace {
const char* const Bilddateien[AnzahlBilder] = {
    ":/bilder/erde.png", ":/bilder/neptun.png", ":/bilder/jupiter.png",     ":/bilder/jupiter2.png",
    ":/bilder/mond.png", ":/bilder/blast.png",  ":/bilder/hintergrund.png",
};

const char* const DoppelteBilddateien[AnzahlBilder] = {
    ":/bilder/erde@2x.png",        ":/bilder/neptun@2x.png", ":/bilder/jupiter@2x.png",
    ":/bilder/jupiter2@2x.png",    ":/bilder/mond@2x.png",   ":/bilder/blast@2x.png",
    ":/bilder/hintergrund@2x.png",
};

const std::array<QImage, AnzahlBilder>& bilder() {
    static const std::array<QImage, AnzahlBilder> tafel = [] {
        std::array<QImage, AnzahlBilder> t;
        // The sky's pictures in the battlefield's own format, so that drawing them converts
        // nothing; the background as it is stored.
        for (int i = 0; i < AnzahlBilder; ++i) {
            const QImage bild(QString::fromLatin1(Bilddateien[i]));
            t[std::size_t(i)] =
                i == Hintergrund_ ? bild : bild.convertToFormat(QImage::Format_RGB32);
        }
        return t;
    }();
    return tafel;
}
} // namespace

const QImage& Spielbild(TBildname bild) {
    return bilder()[std::size_t(bild)];
}

const QImage& Planetenbild(int wahl) {
    return Spielbild(wahl >= 0 && wahl <= Jupiter2_ ? TBildname(wahl) : Mond_);
}

QPixmap Dialogbild(TBildname bild, qreal verhaeltnis) {
    if (verhaeltnis <= 1) return QPixmap::fromImage(Spielbild(bild));
    QPixmap doppelt(QString::fromLatin1(DoppelteBilddateien[bild]));
    doppelt.setDevicePixelRatio(2);
    return doppelt;
}
