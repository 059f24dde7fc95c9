#include "Truemmer.h"

#include "../programm/Zeichenflaeche.h"
#include "../programm/Runden.h"
#include "../programm/Uhr.h"
#include "../programm/Zufall.h"
#include "Flugbahn.h"
#include "Planeten.h"
#include "Schrittverteiler.h"

#include <cmath>
#include <numbers>

TTruemmer::TTruemmer(QObject* eltern, TSchrittverteiler& verteiler, Zeichenflaeche& flaeche,
                     Farbwert Farbe, double vx, double vy, double x0, double y0)
    : QThread(eltern), vx(vx), vy(vy), x0(x0), y0(y0), Farbe(Farbe), m_verteiler(verteiler),
      m_flaeche(flaeche) {
    for (TTruemmerteil& t : Teile) {
        const double a = Zufallswert() * 2 * std::numbers::pi;
        t.x = std::sin(a) * 5 + x0;
        t.y = std::cos(a) * 5 + y0;
        const double s = VorzeichenQuadrat(Zufallswert() * 0.005 * (vx * vx + vy * vy));
        t.vx = std::sin(a) * s + 0.1 * vx;
        t.vy = std::cos(a) * s + 0.1 * vy;
        t.lebt = true;
        t.Untergrund = Farbe::Schwarz;
    }
    m_verteiler.Anmelden(this);
}

void TTruemmer::run() {
    // Between two steps the worker sleeps until the clock's next tick, instead of asking for
    // steps that would find the clock unchanged and do nothing. A player sees no change.
    auto schritt = [this] { Schritt(); };
    for (;;) {
        if (!m_verteiler.Synchronisiere(schritt)) return;
        if (Abbruch.load()) laeuft = false;
        if (!laeuft) return;
        if (!m_verteiler.SchlafeBisNaechsterTakt()) return;
    }
}

void TTruemmer::Schritt() {
    ++Schrittzahl;
    const double jetzt = Uhr::Uhrzeit();
    if (jetzt == letzteZeit) return;
    letzteZeit = jetzt;
    laeuft = false;
    // First the pulls and tests of every live particle, then their moves and pixels in
    // particle order. The same as one pass: a pull reads no pixel, and each particle's pixels
    // depend on its own pull only. Apart, the pulls of successive particles overlap in the
    // processor instead of waiting on each other's pixel calls.
    for (TTruemmerteil& t : Teile) {
        if (!t.lebt) continue;
        // All planets pull, also after the particle has died among them.
        const TPlanetenbefund b =
            Planetenwirkung(Planeten, Planetenanzahl, t.x, t.y, t.vx, t.vy, GrenzeTruemmer);
        if (b.Ausserhalb || b.Kontakt != 0) t.lebt = false;
    }
    Zeichenflaeche& f = m_flaeche;
    std::array<std::int64_t, 2 * Teilanzahl> neu; // the rounded new positions, for the last pass
    for (std::size_t k = 0; k < Teile.size(); ++k) {
        TTruemmerteil& t = Teile[k];
        if (!t.lebt) continue;
        laeuft = true;
        t.PixelX = Runden(t.x);
        t.PixelY = Runden(t.y);
        t.x += t.vx;
        t.y += t.vy;
        // A pixel read outside the surface is no colour; there is nothing to give back.
        if (t.Untergrund != Farbe::Ungueltig)
            f.setzePixel(t.PixelX, t.PixelY, t.Untergrund == Farbe ? Farbe::Schwarz : t.Untergrund);
        neu[2 * k] = Runden(t.x);
        neu[2 * k + 1] = Runden(t.y);
        t.Untergrund = f.pixel(neu[2 * k], neu[2 * k + 1]);
    }
    for (std::size_t k = 0; k < Teile.size(); ++k)
        if (Teile[k].lebt) f.setzePixel(neu[2 * k], neu[2 * k + 1], Farbe);
}
