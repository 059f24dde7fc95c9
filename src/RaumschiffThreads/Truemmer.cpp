#include "Truemmer.h"

#include "../Universum/F_Universum.h"
#include "../programm/Runden.h"
#include "../programm/Uhr.h"
#include "../programm/Zufall.h"
#include "Gravitation.h"
#include "Planeten.h"
#include "Schrittverteiler.h"

#include <cmath>
#include <numbers>

TTruemmer::TTruemmer(Farbwert Farbe, double vx, double vy, double x0, double y0)
    : vx(vx), vy(vy), x0(x0), y0(y0), Farbe(Farbe), m_universum(F_Universum),
      m_verteiler(&F_Universum->Verteiler()) {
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
    m_verteiler->Anmelden(this);
}

TTruemmer::~TTruemmer() {
    m_verteiler->Abmelden(this);
}

void TTruemmer::run() {
    // Toolkit adaptation: between two steps the worker sleeps until the clock's next tick,
    // instead of asking for steps that would only return at once. A player sees no change.
    auto schritt = [this] { Schritt(); };
    for (;;) {
        if (!m_verteiler->Synchronisiere(schritt)) return;
        if (Abbruch.load()) laeuft = false;
        if (!laeuft) return;
        if (!m_verteiler->SchlafeBisNaechsterTakt()) return;
    }
}

void TTruemmer::Schritt() {
    const double jetzt = Uhr::Uhrzeit();
    if (jetzt == letzteZeit) return;
    letzteZeit = jetzt;
    laeuft = false;
    Zeichenflaeche& f = m_universum->Flaeche();
    for (TTruemmerteil& t : Teile) {
        if (!t.lebt) continue;
        for (int p = 1; p <= Planetenanzahl; ++p) {
            const double r2 = Anziehung(p, t.x, t.y, t.vx, t.vy);
            if (Ausserhalb(r2, GrenzeTruemmer)) t.lebt = false;
            if (PlanetBeruehrt(p, r2)) t.lebt = false;
        }
        if (!t.lebt) continue;
        laeuft = true;
        t.PixelX = Runden(t.x);
        t.PixelY = Runden(t.y);
        t.x += t.vx;
        t.y += t.vy;
        // A pixel read outside the surface is no colour; there is nothing to give back.
        if (t.Untergrund != Farbe::Ungueltig)
            f.setzePixel(t.PixelX, t.PixelY, t.Untergrund == Farbe ? Farbe::Schwarz : t.Untergrund);
        t.Untergrund = f.pixel(Runden(t.x), Runden(t.y));
    }
    for (const TTruemmerteil& t : Teile)
        if (t.lebt) f.setzePixel(Runden(t.x), Runden(t.y), Farbe);
}
