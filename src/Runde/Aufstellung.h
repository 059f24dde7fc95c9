#pragma once
// Where a round puts its planets and stations: plain functions on the shared random generator,
// called by the round start, by tests and by benchmarks.
#include "RaumschiffThreads/Planeten.h"
#include "Spieltabelle/Spieler.h"

#include <array>
#include <cstdint>

// basis^exponent for a positive basis, by the logarithm.
double Potenz(double basis, double exponent);

struct TAufstellung {
    TPlanetentafel Planeten{};
    std::int32_t Planetenanzahl = 0;
    // Station centres per slot, 1..5; slots not in play keep (0, 0).
    std::array<std::int32_t, MaxSpieler + 1> X{}, Y{};
};

// A new planetary system for a client area of breite x hoehe pixels and a place for every slot
// marked aktiv, drawn from the shared random generator in the round start's order.
TAufstellung Aufstellen(double breite, double hoehe, const std::array<bool, MaxSpieler + 1>& aktiv);
