#pragma once
// One step of a projectile as plain arithmetic on plain values: the flight thread, the aiming
// preview and the computer player's simulated shots all step with these functions, so that a
// planned shot flies exactly as the real one will.
#include "RaumschiffThreads/Gravitation.h"
#include "RaumschiffThreads/Planeten.h"
#include "Spieltabelle/Spieler.h"

#include <QString>
#include <array>
#include <cstdint>
#include <limits>

// Where a projectile is: its position and velocity, the pixel where its latest move began and
// the one before that (pixels in 64 bits, as the flight draws them).
struct TFlugpunkt {
    double x = 0, y = 0;
    std::int64_t xAlt = 0, yAlt = 0;
    std::int64_t xVorher = 0, yVorher = 0;
    double vx = 0, vy = 0;
};

// The launch from (x0, y0) at speed v0 and angle phi0 (degrees, 0 right, 90 up).
TFlugpunkt Abschuss(double x0, double y0, double v0, double phi0);
// The barrel tip of a station at (sx, sy) aiming at phi0: where its shots start.
struct TMuendung {
    double x, y;
};
TMuendung Muendung(double sx, double sy, double phi0);

// What the planets did to a body in one step.
struct TPlanetenbefund {
    std::int32_t Kontakt = 0; // the last planet touched, 0 none
    bool Ausserhalb = false;  // beyond the limit of at least one planet
};

// Every planet pulls the body at (x, y), then each planet's tests in index order.
inline TPlanetenbefund Planetenwirkung(const TPlanetentafel& planeten, int anzahl, double x,
                                       double y, double& vx, double& vy, double grenze) {
    Abstaende r2;
    Anziehungsschritt(planeten, anzahl, x, y, vx, vy, r2);
    TPlanetenbefund b;
    for (int p = 1; p <= anzahl; ++p) {
        if (Ausserhalb(r2[std::size_t(p)], grenze)) b.Ausserhalb = true;
        if (PlanetBeruehrt(planeten[std::size_t(p)], r2[std::size_t(p)])) b.Kontakt = p;
    }
    return b;
}

// The stations as a flight sees them; 1-based like the player table.
struct TStation {
    double X = 0, Y = 0;
    bool aktiv = false;
};
using TStationstafel = std::array<TStation, MaxSpieler + 1>;
// The stations of the live player table.
TStationstafel StationenImSpiel();

// The move at the end of a step that ended nothing.
void Vorruecken(TFlugpunkt& p);

// What one step of a projectile found.
struct TSchrittbefund {
    TPlanetenbefund Planeten;
    std::uint32_t Treffer = 0; // bit i: station i hit
    bool imFlug() const { return Planeten.Kontakt == 0 && !Planeten.Ausserhalb && Treffer == 0; }
};

// What a hit of station opfer by a shot of station schuetze scores for the shooter, and the
// message that reports it.
struct TTrefferwertung {
    std::int32_t Punkte;
    QString Meldung;
};
TTrefferwertung Trefferwertung(int schuetze, const QString& schuetzeName, int opfer,
                               const QString& opferName);

// One step: the pulls, the planet tests, the station hit tests, and the move if the projectile
// flies on.
TSchrittbefund Flugschritt(const TPlanetentafel& planeten, int anzahl,
                           const TStationstafel& stationen, TFlugpunkt& p);

// Per station, the smallest squared distance of a path from its centre; infinite for a
// station the path has not been measured against.
using TAnnaeherung = std::array<double, MaxSpieler + 1>;
TAnnaeherung KeineAnnaeherungen();
// Takes the step from (ax, ay) to where p is now into the closest approaches of the stations
// in play. The live flight and the computer's forecast measure with this same call.
void NaehereAn(TAnnaeherung& a, const TStationstafel& stationen, double ax, double ay,
               const TFlugpunkt& p);

// What a flight that ended by itself (not by a new round) found: for the shooter's driver.
struct TFlugbericht {
    int Schuetze = 0;
    double v0 = 0, phi0 = 0;   // as fired
    std::uint32_t Treffer = 0; // bit i: station i hit
    int Planet = 0;            // the planet touched, 0 none
    TAnnaeherung Annaeherung{};
};
