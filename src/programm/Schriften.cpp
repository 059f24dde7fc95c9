#include "programm/Schriften.h"

#include <QStringList>

QFont Schrift(Schriftart art, int pixelhoehe, Schriftstil stil) {
    QFont f;
    switch (art) {
    case Schriftart::MsSansSerif:
        f.setFamilies({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"});
        f.setStyleHint(QFont::SansSerif);
        break;
    case Schriftart::MsSansSerifSchmal:
        f.setFamilies({"Liberation Sans Narrow", "Nimbus Sans Narrow", "DejaVu Sans Condensed"});
        f.setStyleHint(QFont::SansSerif);
        break;
    case Schriftart::Arial:
        f.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
        f.setStyleHint(QFont::SansSerif);
        break;
    case Schriftart::CourierNew:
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
