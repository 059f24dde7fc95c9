#include "Grundlagen/Schriften.h"

#include <QStringList>

QFont Schrift(TSchriftart art, int pixelhoehe, TSchriftstil stil) {
    QFont f;
    switch (art) {
    case TSchriftart::MsSansSerif:
        f.setFamilies({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"});
        f.setStyleHint(QFont::SansSerif);
        break;
    case TSchriftart::MsSansSerifSchmal:
        f.setFamilies({"Liberation Sans Narrow", "Nimbus Sans Narrow", "DejaVu Sans Condensed"});
        f.setStyleHint(QFont::SansSerif);
        break;
    case TSchriftart::Arial:
        f.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
        f.setStyleHint(QFont::SansSerif);
        break;
    case TSchriftart::CourierNew:
        f.setFamilies({"Courier New", "Liberation Mono", "DejaVu Sans Mono"});
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
        break;
    }
    f.setPixelSize(pixelhoehe);
    f.setBold(stil.fett);
    f.setItalic(stil.kursiv);
    f.setUnderline(stil.unterstrichen);
    return f;
}
