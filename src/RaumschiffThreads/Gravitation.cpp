#include "Gravitation.h"

#include "Planeten.h"

#include <cmath>

double Anziehung(int p, double x, double y, double& vx, double& vy) {
    const TPlanet& pl = Planeten[std::size_t(p)];
    const double dx = pl.x - x;
    const double dy = pl.y - y;
    const double r2 = dx * dx + dy * dy;
    const double r3 = std::sqrt(r2) * r2;
    // r3 is 0 at the centre (and for r2 so small that the cube underflows); no pull there.
    if (r3 > 0) {
        vx = dx * pl.Masse / r3 + vx;
        vy = dy * pl.Masse / r3 + vy;
    }
    return r2;
}

bool PlanetBeruehrt(int p, double r2) {
    // 32-bit in the Part; 64-bit here so that no radius can overflow.
    const std::int64_t r = Planeten[std::size_t(p)].Radius;
    return double(r * r + Kontaktzugabe) >= r2;
}

bool SpielerGetroffen(double sx, double sy, double x, double y, double xAlt, double yAlt) {
    const double ex = sx - x, ey = sy - y;
    const double dx = x - xAlt, dy = y - yAlt;
    if (dx * dx + Trefferradius2 + dy * dy < ex * ex + ey * ey) return false;
    const double tx = dx * 0.1, ty = dy * 0.1;
    for (int k = 0; k < 10; ++k) {
        const double px = ex - k * tx, py = ey - k * ty;
        if (px * px + py * py <= Trefferradius2) return true;
    }
    return false;
}

std::int32_t Vorzeichen(double v) {
    if (v > 0) return 1;
    if (v < 0) return -1;
    return 0;
}

double VorzeichenQuadrat(double v) {
    return Vorzeichen(v) * (std::fabs(v) * std::fabs(v));
}
