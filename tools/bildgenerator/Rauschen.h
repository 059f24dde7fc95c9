#pragma once
// Gradient noise in three dimensions, sampled on the sphere so that no map seam or pole pinch
// shows.
#include "Grundlagen.h"

#include <array>
#include <cstdint>

class Rauschen {
public:
    explicit Rauschen(std::uint64_t keim);

    // Roughly in [-1, 1], zero at lattice points.
    double wert(Vek p) const;
    // Fractal sum of octaves, normalised to about the range of one octave.
    double fraktal(Vek p, int oktaven, double lakunaritaet = 2.03, double verstaerkung = 0.5) const;

private:
    std::array<std::uint8_t, 512> m_perm{};
};
