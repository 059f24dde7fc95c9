// Draws the game's pictures and writes them as 8-bit palette PNGs into the given folder.
#include "Bilder.h"
#include "Palette.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <cstdio>

namespace {

// One picture to draw; main turns each entry into one or two files.
struct Auftrag {
    // Base name without extension. The contact sheet in Uebersicht.cpp loads the pictures by the
    // same names, so a renaming has to be made there too.
    const char* name;
    Bild (*zeichne)(int massstab);
    bool durchsichtig; // the icon keeps see-through corners; everything else sits on black
    bool doppelt;      // also at twice the size, name@2x.png, for the dialogs on dense screens
};

// Fits the icon to the table's signature and ignores the scale. The overload taking an int would
// fit as well, but it reads its argument as the side length, so scale 1 would give a one-pixel
// icon.
Bild zeichneSymbol32(int) {
    return zeichneSymbol();
}

const Auftrag Auftraege[] = {
    {"erde", zeichneErde, false, true},
    {"neptun", zeichneNeptun, false, true},
    {"jupiter", zeichneJupiter, false, true},
    {"jupiter2", zeichneRoterPlanet, false, true},
    {"mond", zeichneMond, false, true},
    {"blast", zeichneExplosion, false, true},
    {"hintergrund", zeichneHintergrund, false, true},
    {"symbol", zeichneSymbol32, true, false},
};

bool schreibe(const QImage& bild, const QString& pfad) {
    QImageWriter schreiber(pfad, "png");
    if (schreiber.write(bild)) return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(pfad), qPrintable(schreiber.errorString()));
    return false;
}

// The same design as symbol.png at every size a desktop's icon theme asks for, and as SVG.
bool schreibeSymbole(const QDir& ziel) {
    // The success message below states the number of sizes as fixed text, so it must change along
    // with this list. The first failed write ends the loop, leaving the sizes already written in
    // place.
    for (const int seite : {16, 22, 32, 48, 64, 128, 256}) {
        const QImage bild =
            zuPalettenbild(zeichneSymbol(seite), {qRgb(0, 0, 0), qRgba(0, 0, 0, 0)});
        const QString pfad = ziel.filePath(QStringLiteral("vorlanth-%1.png").arg(seite));
        QImageWriter schreiber(pfad, "png");
        if (!schreiber.write(bild)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(pfad), qPrintable(schreiber.errorString()));
            return false;
        }
    }
    QFile svg(ziel.filePath(QStringLiteral("vorlanth.svg")));
    const std::string text = symbolAlsSvg();
    // A short write counts as a failure too, hence the comparison with the full length.
    if (!svg.open(QIODevice::WriteOnly) ||
        svg.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size())) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(svg.fileName()), qPrintable(svg.errorString()));
        return false;
    }
    std::printf("Symbole: 7 Größen und SVG\n");
    return true;
}

} // namespace

// Exit codes: 2 for a wrong argument count, 1 for a missing folder or a failed write, 0 on
// success.
int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "Aufruf: %s <Zielordner> [<Ordner für die Desktop-Symbole>]\n",
                     argv[0]);
        return 2;
    }
    // Both folders are checked before anything is drawn, so a mistyped second one fails at once
    // and not after all the pictures are written.
    for (int i = 1; i < argc; ++i)
        if (!QDir(QString::fromLocal8Bit(argv[i])).exists()) {
            std::fprintf(stderr, "Ordner fehlt: %s\n", argv[i]);
            return 1;
        }
    const QDir ziel(QString::fromLocal8Bit(argv[1]));
    for (const Auftrag& a : Auftraege) {
        // Black is fixed for every picture; only the icon adds full transparency, for its corners.
        std::vector<QRgb> feste{qRgb(0, 0, 0)};
        if (a.durchsichtig) feste.push_back(qRgba(0, 0, 0, 0));
        for (const int massstab : {1, 2}) {
            if (massstab == 2 && !a.doppelt) continue;
            const QImage bild = zuPalettenbild(a.zeichne(massstab), feste);
            const QString datei =
                QString::fromLatin1(a.name) +
                (massstab == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png"));
            if (!schreibe(bild, ziel.filePath(datei))) return 1;
            std::printf("%s: %d Farben\n", qPrintable(datei), static_cast<int>(bild.colorCount()));
        }
    }
    // Runs last, so a failure here leaves the finished pictures in the target folder.
    if (argc == 3 && !schreibeSymbole(QDir(QString::fromLocal8Bit(argv[2])))) return 1;
    return 0;
}
