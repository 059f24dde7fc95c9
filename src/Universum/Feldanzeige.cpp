/*
 * Fits a field into a window too small for it and maps points, regions and pixels between the two.
 * Feldanzeige works out the target rectangle; the mouse, region and picture functions take that
 * result and follow its verkleinert flag. The region and picture mappings rest on anfang and
 * gezeigtBei, whose roundings belong together: if one changed alone, the areas repainted would no
 * longer match the pixels computed for them. ZeichneFeldteil stands apart and deals with the
 * screen's pixel ratio instead.
 */
#include "Universum/Feldanzeige.h"

#include "programm/Runden.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Client column t of a target n wide shows the field columns [anfang(t), anfang(t + 1)) of a
// field f wide: anfang(t) = ceil(t * f / n), so field column s is shown at floor(s * n / f).
// With n <= f every client column stands for at least one field column.
std::int64_t anfang(std::int64_t t, std::int64_t f, std::int64_t n) {
    // Adding n - 1 rounds the division up, for t of 0 or more. With f = 10 and n = 4 the columns
    // begin at 0, 3, 5 and 8, and anfang(4) = 10 closes the last one.
    return (t * f + n - 1) / n;
}

// Rounds down where anfang rounds up. With f = 10 and n = 4, field columns 3 and 4 give 12 / 10
// and 16 / 10, both client column 1, which is the range [3, 5) anfang yields for it.
std::int64_t gezeigtBei(std::int64_t s, std::int64_t f, std::int64_t n) {
    return s * n / f;
}

// Rounds up as anfang does, but in floating point: client may be fractional or lie left of the
// target, where the integer formula would round negative values wrongly.
std::int64_t feldkoordinate(double client, int zielAnfang, int f, int n) {
    // The pointer far off the window still gives a finite, bounded point.
    constexpr double Grenze = 1 << 30;
    const double wert = std::ceil((client - zielAnfang) * f / n);
    // The clamp must come before the conversion, since converting a double beyond the integer's
    // range is undefined.
    return std::int64_t(std::clamp(wert, -Grenze, Grenze));
}

} // namespace

TFeldanzeige Feldanzeige(QSize feld, QSize client) {
    TFeldanzeige a;
    a.feld = feld;
    if (feld.isEmpty() || (client.width() >= feld.width() && client.height() >= feld.height()))
        return a;
    // The tighter direction sets the scale for both. A 1000 x 800 field in a 500 x 600 client area
    // gives min(0.5, 0.75) = 0.5, so a 500 x 400 target at (0, 100).
    const double mass = std::min(double(std::max(client.width(), 0)) / feld.width(),
                                 double(std::max(client.height(), 0)) / feld.height());
    // At least 1, so that later divisions by the target's size hold even for a client area of size
    // zero; at most the field's size, which anfang relies on.
    const int w = std::clamp(int(Runden(feld.width() * mass)), 1, feld.width());
    const int h = std::clamp(int(Runden(feld.height() * mass)), 1, feld.height());
    a.ziel = QRect((client.width() - w) / 2, (client.height() - h) / 2, w, h);
    a.verkleinert = true;
    return a;
}

TFeldpunkt FeldpunktAusClient(const TFeldanzeige& a, QPointF client) {
    if (!a.verkleinert) {
        const QPoint p = client.toPoint(); // as the window has always taken the mouse
        return {p.x(), p.y()};
    }
    return {feldkoordinate(client.x(), a.ziel.x(), a.feld.width(), a.ziel.width()),
            feldkoordinate(client.y(), a.ziel.y(), a.feld.height(), a.ziel.height())};
}

QRegion ClientbereichAusFeld(const TFeldanzeige& a, const QRegion& feld) {
    if (!a.verkleinert) return feld;
    const QRect ganz(QPoint(0, 0), a.feld);
    const int fw = a.feld.width(), fh = a.feld.height();
    const int n = a.ziel.width(), m = a.ziel.height();
    QRegion ergebnis;
    for (const QRect& r : feld) {
        const QRect innen = r & ganz;
        if (innen.isEmpty()) continue;
        // Both corners are inclusive pixels, so each is mapped by itself. Field columns 3 to 5 of
        // 10, shown on 4, become client columns 1 to 2.
        const QPoint links_oben(int(gezeigtBei(innen.left(), fw, n)),
                                int(gezeigtBei(innen.top(), fh, m)));
        const QPoint rechts_unten(int(gezeigtBei(innen.right(), fw, n)),
                                  int(gezeigtBei(innen.bottom(), fh, m)));
        ergebnis += QRect(links_oben, rechts_unten).translated(a.ziel.topLeft());
    }
    return ergebnis;
}

QImage VerkleinerterAusschnitt(const TFeldanzeige& a, const QImage& bild, QRect teil) {
    // Without scaling a.ziel is empty, so the clipped part is too and the result is a null image.
    teil &= a.ziel;
    QImage aus(teil.size(), QImage::Format_RGB32);
    aus.fill(0xff000000u);
    if (teil.isEmpty() || !a.verkleinert) return aus;
    // No shallow copy of the surface's picture, which writes through a pointer of its own.
    QImage umgewandelt;
    if (bild.format() != QImage::Format_RGB32)
        umgewandelt = bild.convertToFormat(QImage::Format_RGB32);
    const QImage& quelle = umgewandelt.isNull() ? bild : umgewandelt;
    const int fw = a.feld.width(), fh = a.feld.height();
    const int n = a.ziel.width(), m = a.ziel.height();
    const int qb = std::min(fw, quelle.width()), qh = std::min(fh, quelle.height());
    // The field columns of each client column of the part, clipped to the picture.
    const int t0 = teil.left() - a.ziel.left();
    // One boundary more than there are columns: the end of a column's range is the start of the
    // next. Where the picture is smaller than the field, the clipped ranges are empty and those
    // pixels stay black.
    std::vector<int> spalten(std::size_t(teil.width()) + 1);
    for (int k = 0; k <= teil.width(); ++k)
        spalten[std::size_t(k)] = int(std::min<std::int64_t>(anfang(t0 + k, fw, n), qb));
    for (int k = 0; k < teil.height(); ++k) {
        const int t = teil.top() - a.ziel.top() + k;
        const int y0 = int(std::min<std::int64_t>(anfang(t, fh, m), qh));
        const int y1 = int(std::min<std::int64_t>(anfang(t + 1, fh, m), qh));
        auto* ziel = reinterpret_cast<std::uint32_t*>(aus.scanLine(k));
        for (int y = y0; y < y1; ++y) {
            const auto* zeile = reinterpret_cast<const std::uint32_t*>(quelle.constScanLine(y));
            for (int s = 0; s < teil.width(); ++s) {
                // Starts from what the earlier field rows left in this pixel, so the maximum runs
                // over the whole block. The channels are compared in place, unshifted: 0xff0000
                // and 0x0000ff together give 0xff00ff.
                std::uint32_t r = ziel[s] & 0xff0000u, g = ziel[s] & 0xff00u, b = ziel[s] & 0xffu;
                for (int x = spalten[std::size_t(s)]; x < spalten[std::size_t(s) + 1]; ++x) {
                    const std::uint32_t p = zeile[x];
                    r = std::max(r, p & 0xff0000u);
                    g = std::max(g, p & 0xff00u);
                    b = std::max(b, p & 0xffu);
                }
                ziel[s] = 0xff000000u | r | g | b;
            }
        }
    }
    return aus;
}

void ZeichneFeldteil(QPainter& p, QPoint ort, const QImage& bild, QRect teil, qreal verhaeltnis) {
    const int ganz = int(std::ceil(verhaeltnis));
    if (ganz == verhaeltnis) {
        p.drawImage(ort, bild, teil);
        return;
    }
    const QRect innen = teil & bild.rect();
    if (innen.isEmpty()) return;
    // At a ratio of 1.25 ganz is 2: a 100 x 50 part becomes 200 x 100 pixels by plain repetition.
    // Marked with pixel ratio 2 it still measures 100 x 50 logically, and the painter reduces it
    // to the screen's pixels.
    QImage gross =
        bild.copy(innen).scaled(innen.size() * ganz, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    gross.setDevicePixelRatio(ganz);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // If clipping cut off the part's left or top edge, the rest moves by the same amount and stays
    // in its place.
    p.drawImage(ort + (innen.topLeft() - teil.topLeft()), gross);
    p.restore();
}
