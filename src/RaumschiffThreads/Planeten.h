#pragma once
// The planetary system of the current round and the flags the flights share.
#include <array>
#include <atomic>
#include <cstdint>

struct TPlanet {
    double x = 0; // centre in client pixels, not rounded
    double y = 0;
    double Masse = 0;        // pull strength, Radius^3 * 0.05
    std::int32_t Radius = 0; // at least 10
    std::int32_t Bild = 0;   // picture 0..4
};

inline constexpr int MaxPlaneten = 12;
// A planet table: the live one below, or a copy a computer player plans on.
using TPlanetentafel = std::array<TPlanet, MaxPlaneten + 1>;

extern std::array<TPlanet, MaxPlaneten + 1> Planeten; // 1-based, index 0 unused
extern std::int32_t Planetenanzahl;
extern std::int32_t Trefferplanet; // touched and not yet redrawn; 0 none
extern std::int32_t RaketenImOrbit;
// Read by the flight threads between their steps, written on the user-interface thread.
extern std::atomic<bool> Abbruch;

// Back to the values at program start; for tests.
void PlanetenZuruecksetzen();
