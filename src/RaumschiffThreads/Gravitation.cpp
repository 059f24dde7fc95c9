/*
 * Computes the planets' pull on a body and tests whether a projectile hits a station. The results
 * depend on the order of the floating-point operations, so regrouping them can change a flight.
 */
#include "RaumschiffThreads/Gravitation.h"

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void Anziehungsschritt(const TPlanetentafel& planeten, int anzahl, double x, double y, double& vx,
                       double& vy, Abstaende& r2) {
    const int n = anzahl;
    // Shared by both loops: with five planets the pairs take 1 to 4 and the last loop takes 5;
    // without SSE2 that loop takes all.
    int p = 1;
#if defined(__SSE2__)
    // Pulls of pairs of planets, then added one by one in index order, as one at a time would.
    alignas(16) double ax[MaxPlaneten + 1], ay[MaxPlaneten + 1], r3[MaxPlaneten + 1];
    const __m128d bx = _mm_set1_pd(x), by = _mm_set1_pd(y);
    for (; p + 1 <= n; p += 2) {
        const TPlanet& a = planeten[std::size_t(p)];
        const TPlanet& b = planeten[std::size_t(p + 1)];
        const __m128d dx = _mm_sub_pd(_mm_set_pd(b.x, a.x), bx);
        const __m128d dy = _mm_sub_pd(_mm_set_pd(b.y, a.y), by);
        const __m128d masse = _mm_set_pd(b.Masse, a.Masse);
        const __m128d q = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
        const __m128d w = _mm_mul_pd(_mm_sqrt_pd(q), q);
        // Unaligned, since p is odd here; the local arrays are shifted by one to allow aligned
        // stores.
        _mm_storeu_pd(&r2[std::size_t(p)], q);
        _mm_store_pd(&r3[p - 1], w);
        _mm_store_pd(&ax[p - 1], _mm_div_pd(_mm_mul_pd(dx, masse), w));
        _mm_store_pd(&ay[p - 1], _mm_div_pd(_mm_mul_pd(dy, masse), w));
    }
    double ux = vx, uy = vy; // locals: vx may alias r2, which would force a store per planet
    for (int k = 1; k < p; ++k)
        if (r3[k - 1] > 0) {
            ux = ax[k - 1] + ux;
            uy = ay[k - 1] + uy;
        }
    vx = ux;
    vy = uy;
#endif
    for (; p <= n; ++p) r2[std::size_t(p)] = Anziehung(planeten[std::size_t(p)], x, y, vx, vy);
}

bool SpielerGetroffen(double sx, double sy, double x, double y, double xAlt, double yAlt) {
    const double ex = sx - x, ey = sy - y;
    const double dx = x - xAlt, dy = y - yAlt;
    // Part of the result, not just a shortcut: it also decides which stations ahead are sampled at
    // all.
    if (dx * dx + Trefferradius2 + dy * dy < ex * ex + ey * ey) return false;
    const double tx = dx * 0.1, ty = dy * 0.1;
    // k = 0 is the present position and k = 9 lies nine tenths of a move ahead.
    for (int k = 0; k < 10; ++k) {
        const double px = ex - k * tx, py = ey - k * ty;
        if (px * px + py * py <= Trefferradius2) return true;
    }
    return false;
}

std::int32_t Vorzeichen(double v) {
    if (v > 0) return 1;
    if (v < 0) return -1;
    return 0;
}

double VorzeichenQuadrat(double v) {
    // For example, -3 gives -9.
    return Vorzeichen(v) * (std::fabs(v) * std::fabs(v));
}
