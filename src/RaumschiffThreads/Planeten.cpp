/*
 * Holds the planet table and the flags that flights share, and resets them all together.
 */
#include "RaumschiffThreads/Planeten.h"

std::array<TPlanet, MaxPlaneten + 1> Planeten{};
std::int32_t Planetenanzahl = 0;
std::int32_t Trefferplanet = 0;
std::int32_t RaketenImOrbit = 0;
std::atomic<bool> Abbruch{false};

void PlanetenZuruecksetzen() {
    Planeten.fill(TPlanet{});
    Planetenanzahl = 0;
    Trefferplanet = 0;
    RaketenImOrbit = 0;
    Abbruch = false;
}
