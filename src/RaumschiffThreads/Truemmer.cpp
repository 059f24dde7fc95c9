#include "RaumschiffThreads/Truemmer.h"

#include "Grundlagen/Runden.h"
#include "Grundlagen/Uhr.h"
#include "Grundlagen/Zeichenflaeche.h"
#include "Grundlagen/Zufall.h"
#include "RaumschiffThreads/Flugbahn.h"
#include "RaumschiffThreads/Planeten.h"
#include "RaumschiffThreads/Schrittverteiler.h"

#include <cmath>
#include <numbers>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

TTruemmer::TTruemmer(QObject* eltern, TSchrittverteiler& verteiler, TZeichenflaeche& flaeche,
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
    ziehe();
    TZeichenflaeche& f = m_flaeche;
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
            f.SetzePixel(t.PixelX, t.PixelY, t.Untergrund == Farbe ? Farbe::Schwarz : t.Untergrund);
        neu[2 * k] = Runden(t.x);
        neu[2 * k + 1] = Runden(t.y);
        t.Untergrund = f.Pixel(neu[2 * k], neu[2 * k + 1]);
    }
    for (std::size_t k = 0; k < Teile.size(); ++k)
        if (Teile[k].lebt) f.SetzePixel(neu[2 * k], neu[2 * k + 1], Farbe);
}

void TTruemmer::ziehe() {
    std::size_t k = 0;
#if defined(__SSE2__)
    // Two live particles at a time against one planet after the other, in planet order: per
    // particle the same operations in the same order as Planetenwirkung, so the same bits. The
    // planets' values are read once per step instead of once per particle and planet.
    const int n = Planetenanzahl;
    alignas(16) double px[MaxPlaneten], py[MaxPlaneten], pm[MaxPlaneten], pk[MaxPlaneten];
    for (int p = 0; p < n; ++p) {
        const TPlanet& pl = Planeten[std::size_t(p + 1)];
        px[p] = pl.x;
        py[p] = pl.y;
        pm[p] = pl.Masse;
        pk[p] = Kontaktgrenze(pl);
    }
    std::array<std::uint8_t, Teilanzahl> lebend;
    std::size_t m = 0;
    for (std::size_t i = 0; i < Teile.size(); ++i)
        if (Teile[i].lebt) lebend[m++] = std::uint8_t(i);
    const __m128d grenze = _mm_set1_pd(GrenzeTruemmer);
    const __m128d null = _mm_setzero_pd();
    for (; k + 1 < m; k += 2) {
        TTruemmerteil& a = Teile[lebend[k]];
        TTruemmerteil& b = Teile[lebend[k + 1]];
        const __m128d x = _mm_set_pd(b.x, a.x), y = _mm_set_pd(b.y, a.y);
        __m128d vx = _mm_set_pd(b.vx, a.vx), vy = _mm_set_pd(b.vy, a.vy);
        __m128d tot = null;
        for (int p = 0; p < n; ++p) {
            const __m128d dx = _mm_sub_pd(_mm_set1_pd(px[p]), x);
            const __m128d dy = _mm_sub_pd(_mm_set1_pd(py[p]), y);
            const __m128d masse = _mm_set1_pd(pm[p]);
            const __m128d r2 = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
            const __m128d r3 = _mm_mul_pd(_mm_sqrt_pd(r2), r2);
            // A pull only where r3 > 0; elsewhere the old component stays as it is (a blend,
            // not an added zero, which would turn -0 into +0).
            const __m128d zieht = _mm_cmpgt_pd(r3, null);
            const __m128d nx = _mm_add_pd(_mm_div_pd(_mm_mul_pd(dx, masse), r3), vx);
            const __m128d ny = _mm_add_pd(_mm_div_pd(_mm_mul_pd(dy, masse), r3), vy);
            vx = _mm_or_pd(_mm_and_pd(zieht, nx), _mm_andnot_pd(zieht, vx));
            vy = _mm_or_pd(_mm_and_pd(zieht, ny), _mm_andnot_pd(zieht, vy));
            // Beyond the limit (NaN too) or touching the planet.
            tot = _mm_or_pd(
                tot, _mm_or_pd(_mm_cmpnle_pd(r2, grenze), _mm_cmpge_pd(_mm_set1_pd(pk[p]), r2)));
        }
        _mm_storel_pd(&a.vx, vx);
        _mm_storeh_pd(&b.vx, vx);
        _mm_storel_pd(&a.vy, vy);
        _mm_storeh_pd(&b.vy, vy);
        const int maske = _mm_movemask_pd(tot);
        if (maske & 1) a.lebt = false;
        if (maske & 2) b.lebt = false;
    }
    for (; k < m; ++k) {
        TTruemmerteil& t = Teile[lebend[k]];
#else
    for (; k < Teile.size(); ++k) {
        TTruemmerteil& t = Teile[k];
        if (!t.lebt) continue;
#endif
        // All planets pull, also after the particle has died among them.
        const TPlanetenbefund b =
            Planetenwirkung(Planeten, Planetenanzahl, t.x, t.y, t.vx, t.vy, GrenzeTruemmer);
        if (b.Ausserhalb || b.Kontakt != 0) t.lebt = false;
    }
}
