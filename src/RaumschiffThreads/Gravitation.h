#pragma once
// The mathematics everything flying shares: the pull of the planets, planet contact, the
// out-of-field limits and the station hit test. Pure functions on the planet table.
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
// velocity is left as it is; the contact rule ends such a body anyway.
double Anziehung(int p, double x, double y, double& vx, double& vy);

// Radius^2 + 9 >= r2. A NaN distance touches nothing.
bool PlanetBeruehrt(int p, double r2);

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
