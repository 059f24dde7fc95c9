#pragma once
// The debris cloud of a destroyed station: 150 pixels in the station's colour that fall
// under gravity, each giving back the pixel it covered. A thread of its own, like a flight,
// that moves the cloud at most one step per tick of the clock.
#include "Grundlagen/Farben.h"

#include <QThread>
#include <array>
#include <cstdint>

class TSchrittverteiler;
class TZeichenflaeche;

struct TTruemmerteil {
    double x = 0, y = 0;
    // Where the particle was last drawn: its position before the latest move, rounded.
    // 64-bit, as for the flights.
    std::int64_t PixelX = 0, PixelY = 0;
    double vx = 0, vy = 0;
    bool lebt = false;
    Farbwert Untergrund = Farbe::Schwarz; // the pixel under the drawn particle, read before
};

class TTruemmer final : public QThread {
    Q_OBJECT
public:
    static constexpr int Teilanzahl = 150;

    // User-interface thread: stores the values, sets up the particles (two draws of the shared
    // random generator each) and registers the cloud with the step hop its creator hands over,
    // with the surface it falls on. start() it once its termination handler is connected;
    // that handler deletes it (deleteLater), or its parent (the battlefield) does.
    TTruemmer(QObject* eltern, TSchrittverteiler& verteiler, TZeichenflaeche& flaeche,
              Farbwert Farbe, double vx, double vy, double x0, double y0);

    // One step of the cloud, on the user-interface thread.
    void Schritt();

    std::array<TTruemmerteil, Teilanzahl> Teile; // particles 1..150, 0-based
    double vx, vy;                               // the projectile's velocity at the hit
    double x0, y0;                               // centre of the destroyed station
    bool laeuft = false;
    Farbwert Farbe;
    double letzteZeit = 0; // clock reading of the last step carried out
    // Steps requested so far, carried out or not; for measurements.
    std::uint64_t Schrittzahl = 0;

protected:
    void run() override;

private:
    // The pulls and planet tests of every live particle.
    void ziehe();

    TSchrittverteiler& m_verteiler;
    TZeichenflaeche& m_flaeche;
};
