#pragma once
// One projectile in flight: a thread of its own that has the user-interface thread run the
// steps of the flight, a few in each request (see TSchrittverteiler), and waits for them.
#include "Grundlagen/Farben.h"
#include "RaumschiffThreads/Flugbahn.h"
#include "RaumschiffThreads/Flugbezug.h"

#include <QThread>
#include <chrono>
#include <cstdint>

class TSchrittverteiler;
class TZeichenflaeche;

// Its position, velocity and pixels are the inherited TFlugpunkt, stepped by Flugschritt.
class TRaumschiff final : public QThread, public TFlugpunkt {
    Q_OBJECT
public:
    // User-interface thread. The creator hands over the round (for the counter, the hits and
    // the destructions), the parent, the step hop and the drawing surface. Registers the
    // flight with the hop; start() it once its termination handler is connected. It is deleted
    // by that handler (deleteLater), or with its parent.
    TRaumschiff(TFlugbezug& runde, QObject* eltern, TSchrittverteiler& verteiler,
                TZeichenflaeche& flaeche, std::int32_t Schuetze, double v0, double x0, double y0,
                double phi0, Farbwert Farbe);

    // Thread body steps 1 to 3: position, start pixel and velocity from the launch values.
    void Vorbereiten();
    // One step of the flight, on the user-interface thread.
    void Schritt();

    double v0;
    double x0, y0;
    double phi0;
    bool imFlug = true;
    std::int32_t Schuetze;
    Farbwert Farbe;
    double Startzeit = 0; // clock reading at the launch
    // Paced, how long ago the flight's first step fell due: those steps are caught up at once
    // (a shot that was already in the air when this PC began to follow the round). Set before
    // start().
    std::chrono::steady_clock::duration Vorlauf{};
    // Steps requested so far, carried out or not; for measurements.
    std::uint64_t Schrittzahl = 0;
    // Steps that moved the projectile, the same count on every PC that flies the same shot;
    // the flight ends, undrawn, at a step that would go beyond Grenze. Both on the
    // user-interface thread.
    std::int64_t Bewegungen = 0;
    std::int64_t Grenze = INT64_MAX;
    // What the flight found, for the shooter to learn from: the closest approach to every
    // station in play, the stations hit, and whether it ended by itself (a planet, the
    // field's edge, a hit) rather than by a new round.
    TAnnaeherung Annaeherung = KeineAnnaeherungen();
    std::uint32_t Treffer = 0;
    int Planet = 0;
    bool Gelandet = false;

protected:
    void run() override;

private:
    TFlugbezug& m_runde;
    TSchrittverteiler& m_verteiler;
    TZeichenflaeche& m_flaeche;
    bool m_starttaktVorbei = false; // a step found the clock past Startzeit
};
