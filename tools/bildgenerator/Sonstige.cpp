#include "Bilder.h"
#include "Rauschen.h"

namespace {

// Distance from p to the segment a-b.
double streckenabstand(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = klemme(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

} // namespace

Bild zeichneExplosion(int massstab) {
    const Rauschen umriss(601), rauch(602);
    constexpr double Mitte = 10.0, Radius = 9.6;
    return rendere(
        20, 20, 6,
        [&](double px, double py) {
            const double x = (px - Mitte) / Radius, y = (py - Mitte) / Radius;
            const double r = std::hypot(x, y);
            if (r >= 1) return Farbe{0, 0, 0, 1};
            // Ragged outline: a noise loop around the centre, periodic in the angle.
            const double w = std::atan2(y, x);
            const Vek kreis{std::cos(w) * 1.3, std::sin(w) * 1.3, 0.5};
            const double qualm = rauch.fraktal(Vek{x * 2.8, y * 2.8, 1.7}, 4);
            const double rand = 0.78 + 0.2 * umriss.fraktal(kreis * 1.6, 5) + 0.12 * qualm;
            const double dichte = glatt(rand, rand - 0.3, r) * (0.85 + 0.3 * qualm);
            const double glut = klemme(1.12 - 1.1 * r / rand + 0.2 * qualm);
            const Farbe farbe = verlauf(
                {
                    {0.00, rgb(46, 22, 14)},
                    {0.25, rgb(104, 48, 26)},
                    {0.48, rgb(158, 56, 26)},
                    {0.68, rgb(214, 94, 34)},
                    {0.85, rgb(255, 190, 90)},
                    {1.00, rgb(255, 240, 190)},
                },
                glut);
            // The hot core shines through the smoke.
            return farbe * klemme(dichte + 0.6 * glut);
        },
        massstab);
}

Bild zeichneHintergrund(int massstab) {
    const Rauschen muster(701);
    constexpr double Breite = 104, Hoehe = 105;
    return rendere(
        104, 105, 4,
        [&](double px, double py) {
            // Mirrored both ways, which makes the pattern symmetrical and calm.
            const double x = std::abs(px / Breite * 2 - 1), y = std::abs(py / Hoehe * 2 - 1);
            const double wolke = muster.fraktal(Vek{x * 1.4, y * 1.4, 0.37}, 3);
            const double wellen = 0.5 + 0.5 * std::sin(5.5 * std::hypot(x * 1.2, y) + 2.5 * wolke);
            Farbe farbe = mische(rgb(40, 10, 54), rgb(70, 24, 88), glatt(-0.4, 0.5, wolke));
            farbe = mische(farbe, rgb(54, 66, 98),
                           0.75 * glatt(0.3, 0.9, wellen) * glatt(0.1, 0.6, x + y));
            // Two glowing ovals, left and right of the middle.
            const double ex = (x - 0.52) / 0.26, ey = y / 0.42;
            const double e = std::hypot(ex, ey);
            farbe = mische(farbe, rgb(56, 70, 108), glatt(1.9, 0.9, e) * 0.7);
            const double kern = std::exp(-e * e * 1.6) * 0.6;
            const double ring = std::exp(-quadrat((e - 1) / 0.22)) * 0.3;
            farbe = mische(farbe, rgb(150, 196, 244), klemme(kern + ring));
            return farbe * (1 - 0.25 * glatt(0.6, 1.4, std::hypot(x, y)));
        },
        massstab);
}

// Drawn for each size on its own rather than scaled from one bitmap, so that every size has
// crisp edges; all lengths are those of the 32-pixel icon times seite / 32.
Bild zeichneSymbol(int seite) {
    const double s = seite / 32.0, Mitte = seite / 2.0;
    return rendere(seite, seite, 8, [&](double px, double py) {
        const double x = (px - Mitte) / s, y = (py - Mitte) / s;
        const double r = std::hypot(x, y);
        if (r > 15.6) return Farbe{0, 0, 0, 0};
        const Farbe aqua = rgb(0, 255, 255);
        if (r > 12.2) {
            // A little relief on the ring: brighter towards the upper left.
            const double licht = 0.82 + 0.18 * klemme(-(x + y) / (r * 1.41));
            return aqua * licht;
        }
        const double v = std::min(streckenabstand(x, y, -7.0, -6.5, 0.0, 7.5),
                                  streckenabstand(x, y, 7.0, -6.5, 0.0, 7.5));
        return v < 1.6 ? aqua : Farbe{0, 0, 0, 1};
    });
}

Bild zeichneSymbol() {
    return zeichneSymbol(32);
}

// The same icon as vector graphics in the 32-pixel icon's units: the ring with its relief as a
// gradient, the black disc, the V with round ends.
std::string symbolAlsSvg() {
    return R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <defs>
    <linearGradient id="licht" x1="1" y1="1" x2="0" y2="0">
      <stop offset="0" stop-color="#00d1d1"/>
      <stop offset="0.5" stop-color="#00d1d1"/>
      <stop offset="1" stop-color="#00ffff"/>
    </linearGradient>
  </defs>
  <circle cx="16" cy="16" r="12.2" fill="#000000"/>
  <circle cx="16" cy="16" r="13.9" fill="none" stroke="url(#licht)" stroke-width="3.4"/>
  <polyline points="9,9.5 16,23.5 23,9.5" fill="none" stroke="#00ffff" stroke-width="3.2"
            stroke-linecap="round" stroke-linejoin="round"/>
</svg>
)svg";
}
