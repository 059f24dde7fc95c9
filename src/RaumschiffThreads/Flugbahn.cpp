#include "RaumschiffThreads/Flugbahn.h"

#include "Grundlagen/Runden.h"
#include "Grundlagen/Schriftzeichen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TFlugpunkt Abschuss(double x0, double y0, double v0, double phi0) {
    TFlugpunkt p;
    p.x = x0;
    p.y = y0;
    p.xAlt = Runden(x0);
    p.yAlt = Runden(y0);
    p.xVorher = p.xAlt;
    p.yVorher = p.yAlt;
    const double a = std::numbers::pi * phi0 / 180;
    p.vx = std::cos(a) * v0;
    // Negative because y grows downwards: 90 degrees at speed 2 gives vy = -2.
    p.vy = -std::sin(a) * v0;
    return p;
}

TMuendung Muendung(double sx, double sy, double phi0) {
    const double phi = phi0 * std::numbers::pi / 180;
    return {sx + 10 * std::cos(phi), sy - 10 * std::sin(phi)};
}

TStationstafel StationenImSpiel() {
    TStationstafel t;
    for (int i = 1; i <= MaxSpieler; ++i) {
        const TSpieler& s = Spieler[std::size_t(i)];
        t[std::size_t(i)] = {double(s.X), double(s.Y), s.aktiv};
    }
    return t;
}

void Vorruecken(TFlugpunkt& p) {
    // The old pixel is passed on before it is overwritten. With xAlt 8, x 10.4 and vx 3 this
    // leaves xVorher 8, xAlt 10 and x 13.4.
    p.xVorher = p.xAlt;
    p.yVorher = p.yAlt;
    p.xAlt = Runden(p.x);
    p.yAlt = Runden(p.y);
    p.x += p.vx;
    p.y += p.vy;
}

TTrefferwertung Trefferwertung(int schuetze, const QString& schuetzeNameRoh, int opfer,
                               const QString& opferNameRoh) {
    const bool selbst = opfer == schuetze;
    const QString schuetzeName = Isoliere(schuetzeNameRoh);
    const QString opferName = Isoliere(opferNameRoh);
    const QString punkte =
        selbst ? QStringLiteral(" (17 Strafpunkte für") : QStringLiteral(" (20 Punkte für");
    return {selbst ? -17 : 20, opferName + QStringLiteral(" wurde von ") + schuetzeName +
                                   QStringLiteral(" getroffen.") + punkte + u' ' + schuetzeName +
                                   u')'};
}

TSchrittbefund Flugschritt(const TPlanetentafel& planeten, int anzahl,
                           const TStationstafel& stationen, TFlugpunkt& p) {
    TSchrittbefund b;
    b.Planeten = Planetenwirkung(planeten, anzahl, p.x, p.y, p.vx, p.vy, GrenzeRakete);
    for (int i = 1; i <= MaxSpieler; ++i) {
        const TStation& s = stationen[std::size_t(i)];
        if (s.aktiv && SpielerGetroffen(s.X, s.Y, p.x, p.y, double(p.xAlt), double(p.yAlt)))
            b.Treffer |= 1u << i;
    }
    // A flight that ended keeps its position, so the caller finds the projectile where the tests
    // met it.
    if (b.imFlug()) Vorruecken(p);
    return b;
}

TAnnaeherung KeineAnnaeherungen() {
    TAnnaeherung a;
    a.fill(std::numeric_limits<double>::infinity());
    // Infinity lets the first measured distance win the minimum.
    return a;
}

void NaehereAn(TAnnaeherung& a, const TStationstafel& stationen, double ax, double ay,
               const TFlugpunkt& p) {
    const double dx = p.x - ax, dy = p.y - ay;
    const double l2 = dx * dx + dy * dy;
    for (int i = 1; i <= MaxSpieler; ++i) {
        const TStation& s = stationen[std::size_t(i)];
        if (!s.aktiv) continue;
        // The point of the segment nearest to the centre.
        double t = l2 > 0 ? ((s.X - ax) * dx + (s.Y - ay) * dy) / l2 : 0;
        // Keeps the point within the step. For a step from (0, 0) to (10, 0) and a station at (5,
        // 3), t is 50 / 100 = 0.5 and the squared distance 9.
        t = std::clamp(t, 0.0, 1.0);
        const double ex = ax + t * dx - s.X, ey = ay + t * dy - s.Y;
        double& m = a[std::size_t(i)];
        m = std::min(m, ex * ex + ey * ey);
    }
}
