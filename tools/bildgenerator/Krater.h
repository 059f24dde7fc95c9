#pragma once
// Impact craters on a unit sphere: a bowl, a raised rim with ejecta, a central peak on the big
// ones, and the shadow a rim casts into its bowl when the sun stands low.
#include "Grundlagen.h"

struct Krater {
    Vek mitte;
    double radius; // as an angle on the unit sphere
    double tiefe, wall, spitze;
    double grenzeCos; // beyond this angle the crater has no effect
};

struct Kraterwirkung {
    double hoehe = 0;
    Vek gefaelle;        // gradient of hoehe, to tilt the surface normal
    double schatten = 1; // 0 where a rim blocks the sun
};

class Kraterfeld {
public:
    // haeufigkeit(p) in 0..1 thins out craters where it is low (young smooth plains).
    // tiefe: depth of a fresh small crater in its radii; big ones are flatter.
    Kraterfeld(std::uint64_t keim, int anzahl, double kleinster, double groesster, double tiefe,
               const std::function<double(Vek)>& haeufigkeit = {});

    // A fresh crater at a chosen place.
    void hinzufuegen(Vek mitte, double radius, double tiefe);

    Kraterwirkung auswerten(Vek p, Vek licht) const;

private:
    std::vector<Krater> m_krater;
};

// Tilts the normal by a height gradient (only its part along the surface counts).
inline Vek gekippt(Vek normale, Vek gefaelle, double staerke) {
    const Vek tangential = gefaelle - normale * punkt(gefaelle, normale);
    return normiert(normale - tangential * staerke);
}
