// Draws the game's pictures and writes them as 8-bit palette PNGs into the given folder.
#include "Bilder.h"
#include "Palette.h"

#include <QDir>
#include <QImageWriter>
#include <cstdio>

namespace {

struct Auftrag {
    const char* datei;
    Bild (*zeichne)();
    bool durchsichtig; // the icon keeps see-through corners; everything else sits on black
};

const Auftrag Auftraege[] = {
    {"erde.png", zeichneErde, false},
    {"neptun.png", zeichneNeptun, false},
    {"jupiter.png", zeichneJupiter, false},
    {"jupiter2.png", zeichneRoterPlanet, false},
    {"mond.png", zeichneMond, false},
    {"blast.png", zeichneExplosion, false},
    {"hintergrund.png", zeichneHintergrund, false},
    {"symbol.png", zeichneSymbol, true},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: %s <Zielordner>\n", argv[0]);
        return 2;
    }
    const QDir ziel(QString::fromLocal8Bit(argv[1]));
    if (!ziel.exists()) {
        std::fprintf(stderr, "Ordner fehlt: %s\n", argv[1]);
        return 1;
    }
    for (const Auftrag& a : Auftraege) {
        std::vector<QRgb> feste{qRgb(0, 0, 0)};
        if (a.durchsichtig) feste.push_back(qRgba(0, 0, 0, 0));
        const QImage bild = zuPalettenbild(a.zeichne(), feste);
        const QString pfad = ziel.filePath(QString::fromLatin1(a.datei));
        QImageWriter schreiber(pfad, "png");
        if (!schreiber.write(bild)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(pfad), qPrintable(schreiber.errorString()));
            return 1;
        }
        std::printf("%s: %d Farben\n", a.datei, static_cast<int>(bild.colorCount()));
    }
    return 0;
}
