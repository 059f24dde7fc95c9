#include "Runde/Aufstellung.h"

#include "Grundlagen/Runden.h"
#include "Grundlagen/Zufall.h"

#include <cmath>

namespace {
// Bounds the search on a crowded field: after the last failed try its candidate stays, even if too
// close.
constexpr int MaxVersuche = 500;
} // namespace

double Potenz(double basis, double exponent) {
    return std::exp(exponent * std::log(basis));
}

TAufstellung Aufstellen(double w, double h, const std::array<bool, MaxSpieler + 1>& aktiv) {
    TAufstellung a;
    a.Planetenanzahl = Zufallszahl(7) + 2;
    const double diagonale = std::sqrt(w * w + h * h);
    for (int i = 1; i <= a.Planetenanzahl; ++i) {
        TPlanet& p = a.Planeten[std::size_t(i)];
        for (int versuch = 0; versuch < MaxVersuche; ++versuch) {
            p.x = w * (0.2 + 0.6 * Zufallswert());
            p.y = h * (0.2 + 0.6 * Zufallswert());
            p.Radius = Runden32(10 + 0.04 * Zufallswert() * diagonale);
            bool frei = true;
            for (int k = 1; k < i && frei; ++k) {
                const TPlanet& q = a.Planeten[std::size_t(k)];
                // Radii 20 and 30 need 75 pixels between the centres.
                frei = std::hypot(p.x - q.x, p.y - q.y) >= 1.5 * (p.Radius + q.Radius);
            }
            if (frei) break;
        }
        // Radius 20 gives about 8000 * 0.05 = 400.
        p.Masse = Potenz(p.Radius, 3) * 0.05;
        p.Bild = Zufallszahl(5);
    }

    for (int i = 1; i <= MaxSpieler; ++i) {
        if (!aktiv[std::size_t(i)]) continue;
        std::int32_t& x = a.X[std::size_t(i)];
        std::int32_t& y = a.Y[std::size_t(i)];
        for (int versuch = 0; versuch < MaxVersuche; ++versuch) {
            if (Zufallswert() < 0.5)
                x = Runden32(w * (0.1 + 0.2 * Zufallswert()));
            else
                x = Runden32(w * (0.9 - 0.2 * Zufallswert()));
            if (Zufallswert() < 0.5)
                y = Runden32(h * (0.1 + 0.8 * Zufallswert()));
            else
                y = Runden32(h * (0.9 - 0.2 * Zufallswert()));
            bool frei = true;
            for (int k = 1; k <= a.Planetenanzahl && frei; ++k) {
                const TPlanet& q = a.Planeten[std::size_t(k)];
                frei = std::hypot(x - q.x, y - q.y) >= 1.5 * (q.Radius + 5);
            }
            // Skipped slots still hold (0, 0) and would wrongly block places near that corner.
            for (int k = 1; k < i && frei; ++k)
                if (aktiv[std::size_t(k)])
                    frei = std::hypot(double(x - a.X[std::size_t(k)]),
                                      double(y - a.Y[std::size_t(k)])) >= 0.2 * w;
            if (frei) break;
        }
    }
    return a;
}
