#pragma once
// The mathematics everything flying shares: the pull of the planets, planet contact, the
// out-of-field limits and the station hit test. Pure functions on the planet table.
#include "RaumschiffThreads/Planeten.h"

#include <array>
#include <cmath>
#include <cstdint>

// Out-of-field limits, squared pixels from any one planet's centre.
inline constexpr double GrenzeRakete = 1e9;   // about 31 623 px
inline constexpr double GrenzeTruemmer = 1e8; // 10 000 px
// Added to Radius^2 for the contact test.
inline constexpr std::int32_t Kontaktzugabe = 9;
// Squared hit radius of a station, about 5.83 px.
inline constexpr double Trefferradius2 = 34;

// Adds planet p's pull on a body at (x, y) to its velocity and returns the squared distance.
// At the planet's centre (and wherever the cube of the distance is no positive number) the
// velocity is left as it is; the contact rule ends such a body anyway. Inline: it runs for
// every particle and planet, and the calls cost as much as the arithmetic.
inline double Anziehung(const TPlanet& pl, double x, double y, double& vx, double& vy) {
    const double dx = pl.x - x;
    const double dy = pl.y - y;
    const double r2 = dx * dx + dy * dy;
    const double r3 = std::sqrt(r2) * r2;
    // r3 is 0 at the centre (and for r2 so small that the cube underflows); no pull there.
    if (r3 > 0) {
        // The product first, then the division, then the old component: this order, bit for bit.
        vx = dx * pl.Masse / r3 + vx;
        vy = dy * pl.Masse / r3 + vy;
    }
    return r2;
}
inline double Anziehung(int p, double x, double y, double& vx, double& vy) {
    return Anziehung(Planeten[std::size_t(p)], x, y, vx, vy);
}

// The pull of every planet 1..Planetenanzahl on a body at (x, y), bit for bit what calling
// Anziehung for p = 1, 2, ... in turn gives; r2[p] receives each squared distance. Two
// planets at a time (SSE2): each pull takes a square root and two divisions that must be
// exact, and the divider is what a step waits for. The callers apply their per-planet tests
// to r2 afterwards, in index order, which changes nothing: no test reads the velocity.
using Abstaende = std::array<double, MaxPlaneten + 1>;
void Anziehungsschritt(const TPlanetentafel& planeten, int anzahl, double x, double y, double& vx,
                       double& vy, Abstaende& r2);
inline void Anziehungsschritt(double x, double y, double& vx, double& vy, Abstaende& r2) {
    Anziehungsschritt(Planeten, Planetenanzahl, x, y, vx, vy, r2);
}

// Radius^2 + 9 >= r2, the left side in 64 bits so that no radius can overflow. A NaN distance
// touches nothing.
inline double Kontaktgrenze(const TPlanet& pl) {
    const std::int64_t r = pl.Radius;
    return double(r * r + Kontaktzugabe);
}
inline bool PlanetBeruehrt(const TPlanet& pl, double r2) {
    return Kontaktgrenze(pl) >= r2;
}
inline bool PlanetBeruehrt(int p, double r2) {
    return PlanetBeruehrt(Planeten[std::size_t(p)], r2);
}

// Strictly beyond the limit. A value too large to be represented counts as beyond it, and so
// does NaN (what overflowing coordinates turn into), so no body flies on forever undetected.
inline bool Ausserhalb(double r2, double grenze) {
    return !(r2 <= grenze);
}

// The station at (sx, sy) is hit by a projectile now at (x, y) whose latest move began at the
// pixel (xAlt, yAlt): one of ten sample points on the continuation of that move lies within
// the hit radius.
bool SpielerGetroffen(double sx, double sy, double x, double y, double xAlt, double yAlt);

// -1, 0 or 1 (0 also for NaN).
std::int32_t Vorzeichen(double v);
// v^2 with the sign of v.
double VorzeichenQuadrat(double v);
