#pragma once
// One projectile in flight: a thread of its own that has the user-interface thread run one
// step of the flight at a time, and waits for it.
#include "../programm/Farben.h"

#include <QThread>
#include <cstdint>

class TF_Universum;
class TSchrittverteiler;

class TRaumschiff final : public QThread {
    Q_OBJECT
public:
    // User-interface thread. Registers the flight with the battlefield; start() it once its
    // termination handler is connected. It is deleted by that handler (deleteLater), or with
    // the battlefield, its parent.
    TRaumschiff(std::int32_t Schuetze, double v0, double x0, double y0, double phi0,
                Farbwert Farbe);

    // Thread body steps 1 to 3: position, start pixel and velocity from the launch values.
    void Vorbereiten();
    // One step of the flight, on the user-interface thread.
    void Schritt();

    double v0;
    double x0, y0;
    double phi0;
    double x = 0, y = 0;
    // Pixels in 64 bits, so that a position beyond the 32-bit range is kept as it is and the
    // surface leaves its strokes out instead of wrapping them onto the screen.
    std::int64_t xAlt = 0, yAlt = 0;       // before the latest move: the head begins here
    std::int64_t xVorher = 0, yVorher = 0; // one move earlier: the segment behind the head
    double vx = 0, vy = 0;
    bool imFlug = true;
    std::int32_t Schuetze;
    Farbwert Farbe;
    double Startzeit = 0; // clock reading at the launch
    // Steps requested so far, carried out or not; for measurements.
    std::uint64_t Schrittzahl = 0;

protected:
    void run() override;

private:
    TF_Universum* m_universum;
    TSchrittverteiler* m_verteiler;
};
