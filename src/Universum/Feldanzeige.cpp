#include "Universum/Feldanzeige.h"

#include "Grundlagen/Runden.h"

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

// Scaled down, the first field pixel a client pixel stands for; scaled up, the one under it.
std::int64_t feldkoordinate(double client, int zielAnfang, int f, int n, bool vergroessert) {
    // The pointer far off the window still gives a finite, bounded point.
    constexpr double Grenze = 1 << 30;
    const double genau = (client - zielAnfang) * f / n;
    const double wert = vergroessert ? std::floor(genau) : std::ceil(genau);
    return std::int64_t(std::clamp(wert, -Grenze, Grenze));
}

// Scaled up, client column t of a target n wide covers the field columns [t * f / n,
// (t + 1) * f / n) of a field f wide: one field column, or the end of one and the start of
// the next. The weight is the first one's share of the client pixel, in 256ths.
struct TAnteil {
    int erstes = 0, zweites = 0;
    std::uint32_t gewicht = 256;
};

TAnteil anteil(std::int64_t t, std::int64_t f, std::int64_t n) {
    const std::int64_t von = t * f, bis = von + f; // in n-ths of a field pixel
    const std::int64_t erstes = von / n, grenze = (erstes + 1) * n;
    TAnteil a;
    a.erstes = a.zweites = int(erstes);
    if (bis > grenze) {
        a.zweites = int(erstes + 1);
        a.gewicht = std::uint32_t(((grenze - von) * 256 + f / 2) / f);
    }
    return a;
}

// The picture as 32-bit pixels: itself where it has that format already. No shallow copy of
// the surface's picture, which writes through a pointer of its own.
const QImage& alsRgb32(const QImage& bild, QImage& umgewandelt) {
    if (bild.format() == QImage::Format_RGB32) return bild;
    umgewandelt = bild.convertToFormat(QImage::Format_RGB32);
    return umgewandelt;
}

} // namespace

TFeldanzeige Feldanzeige(QSize feld, QSize client) {
    TFeldanzeige a;
    a.feld = feld;
    if (feld.isEmpty()) return a;
    const bool passt = client.width() >= feld.width() && client.height() >= feld.height();
    const bool groesser = client.width() > feld.width() && client.height() > feld.height();
    if (passt && !groesser) return a;
    const double mass = std::min(double(std::max(client.width(), 0)) / feld.width(),
                                 double(std::max(client.height(), 0)) / feld.height());
    const QSize grenze = passt ? client : feld;
    const int w = std::clamp(int(Runden(feld.width() * mass)), 1, grenze.width());
    const int h = std::clamp(int(Runden(feld.height() * mass)), 1, grenze.height());
    a.ziel = QRect((client.width() - w) / 2, (client.height() - h) / 2, w, h);
    a.verkleinert = !passt;
    a.vergroessert = passt;
    return a;
}

TFeldpunkt FeldpunktAusClient(const TFeldanzeige& a, QPointF client) {
    if (!a.skaliert()) {
        const QPoint p = client.toPoint(); // as the window has always taken the mouse
        return {p.x(), p.y()};
    }
    return {
        feldkoordinate(client.x(), a.ziel.x(), a.feld.width(), a.ziel.width(), a.vergroessert),
        feldkoordinate(client.y(), a.ziel.y(), a.feld.height(), a.ziel.height(), a.vergroessert)};
}

QRegion ClientbereichAusFeld(const TFeldanzeige& a, const QRegion& feld) {
    if (!a.skaliert()) return feld;
    const QRect ganz(QPoint(0, 0), a.feld);
    const int fw = a.feld.width(), fh = a.feld.height();
    const int n = a.ziel.width(), m = a.ziel.height();
    QRegion ergebnis;
    for (const QRect& r : feld) {
        const QRect innen = r & ganz;
        if (innen.isEmpty()) continue;
        const QPoint links_oben(int(gezeigtBei(innen.left(), fw, n)),
                                int(gezeigtBei(innen.top(), fh, m)));
        // Scaled up, a field pixel's last client pixel is the one its right edge falls in.
        const QPoint rechts_unten = a.vergroessert
                                        ? QPoint(int(anfang(innen.right() + 1, n, fw)) - 1,
                                                 int(anfang(innen.bottom() + 1, m, fh)) - 1)
                                        : QPoint(int(gezeigtBei(innen.right(), fw, n)),
                                                 int(gezeigtBei(innen.bottom(), fh, m)));
        ergebnis += QRect(links_oben, rechts_unten).translated(a.ziel.topLeft());
    }
    return ergebnis;
}

QImage VerkleinerterAusschnitt(const TFeldanzeige& a, const QImage& bild, QRect teil) {
    teil &= a.ziel;
    QImage aus(teil.size(), QImage::Format_RGB32);
    aus.fill(0xff000000u);
    if (teil.isEmpty() || !a.verkleinert) return aus;
    QImage umgewandelt;
    const QImage& quelle = alsRgb32(bild, umgewandelt);
    const int fw = a.feld.width(), fh = a.feld.height();
    const int n = a.ziel.width(), m = a.ziel.height();
    const int qb = std::min(fw, quelle.width()), qh = std::min(fh, quelle.height());
    // The field columns of each client column of the part, clipped to the picture.
    const int t0 = teil.left() - a.ziel.left();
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

QImage VergroesserterAusschnitt(const TFeldanzeige& a, const QImage& bild, QRect teil) {
    teil &= a.ziel;
    QImage aus(teil.size(), QImage::Format_RGB32);
    aus.fill(0xff000000u);
    if (teil.isEmpty() || !a.vergroessert) return aus;
    QImage umgewandelt;
    const QImage& quelle = alsRgb32(bild, umgewandelt);
    const int fw = a.feld.width(), fh = a.feld.height();
    const int n = a.ziel.width(), m = a.ziel.height();
    const int qb = std::min(fw, quelle.width()), qh = std::min(fh, quelle.height());
    std::vector<TAnteil> spalten(std::size_t(teil.width()));
    for (int k = 0; k < teil.width(); ++k)
        spalten[std::size_t(k)] = anteil(teil.left() - a.ziel.left() + k, fw, n);
    // Outside the picture the field is black.
    const auto zeileVon = [&](int y) {
        return y < qh ? reinterpret_cast<const std::uint32_t*>(quelle.constScanLine(y)) : nullptr;
    };
    for (int k = 0; k < teil.height(); ++k) {
        const TAnteil z = anteil(teil.top() - a.ziel.top() + k, fh, m);
        const std::uint32_t* const oben = zeileVon(z.erstes);
        const std::uint32_t* const unten = zeileVon(z.zweites);
        auto* ziel = reinterpret_cast<std::uint32_t*>(aus.scanLine(k));
        for (int s = 0; s < teil.width(); ++s) {
            const TAnteil& sp = spalten[std::size_t(s)];
            const auto punkt = [&](const std::uint32_t* zeile, int x) {
                return zeile && x < qb ? zeile[x] : 0u;
            };
            const std::uint32_t p[4] = {punkt(oben, sp.erstes), punkt(oben, sp.zweites),
                                        punkt(unten, sp.erstes), punkt(unten, sp.zweites)};
            const std::uint32_t g[4] = {z.gewicht * sp.gewicht, z.gewicht * (256 - sp.gewicht),
                                        (256 - z.gewicht) * sp.gewicht,
                                        (256 - z.gewicht) * (256 - sp.gewicht)};
            std::uint32_t ergebnis = 0xff000000u;
            for (int kanal = 0; kanal < 24; kanal += 8) {
                std::uint32_t summe = 1u << 15; // the weights add up to 1 << 16: rounded
                for (int i = 0; i < 4; ++i) summe += ((p[i] >> kanal) & 0xffu) * g[i];
                ergebnis |= (summe >> 16) << kanal;
            }
            ziel[s] = ergebnis;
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
