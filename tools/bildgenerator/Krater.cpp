#include "Krater.h"

namespace {

constexpr double Weite = 2.2; // how far ejecta reach, in crater radii

// Height profile over t = distance / radius, in crater radii, and its slope.
struct Profil {
    double f, df;
};

Profil profil(const Krater& k, double t) {
    Profil p{0, 0};
    if (t < 1) p = {k.tiefe * (t * t - 1), 2 * k.tiefe * t};
    const double w = t < 1 ? 0.28 : 0.45;
    const double rand = k.wall * std::exp(-quadrat((t - 1) / w));
    p.f += rand;
    p.df += rand * (-2 * (t - 1) / (w * w));
    if (k.spitze > 0) {
        const double s = k.spitze * std::exp(-quadrat(t / 0.2));
        p.f += s;
        p.df += s * (-2 * t / 0.04);
    }
    return p;
}

} // namespace

Kraterfeld::Kraterfeld(std::uint64_t keim, int anzahl, double kleinster, double groesster,
                       double tiefe, const std::function<double(Vek)>& haeufigkeit) {
    Wuerfel w(keim);
    for (int i = 0; i < anzahl; ++i) {
        const Vek mitte = w.richtung();
        // Mostly small ones, a few big: the way real crater sizes are spread.
        const double r = kleinster * std::pow(groesster / kleinster, std::pow(w.wert(), 2.6));
        const double frische = w.wert();
        const double zulassen = w.wert();
        if (haeufigkeit && zulassen > haeufigkeit(mitte)) continue;
        const double flach = 1 - 0.5 * glatt(kleinster, groesster, r);
        Krater k{mitte,
                 r,
                 tiefe * (0.6 + 0.4 * frische) * flach,
                 tiefe * (0.2 + 0.15 * frische),
                 r > groesster * 0.45 ? tiefe * 0.4 : 0.0,
                 std::cos(std::min(std::numbers::pi, r * Weite))};
        m_krater.push_back(k);
    }
}

void Kraterfeld::hinzufuegen(Vek mitte, double radius, double tiefe) {
    m_krater.push_back({mitte, radius, tiefe, tiefe * 0.35, tiefe * 0.4,
                        std::cos(std::min(std::numbers::pi, radius * Weite))});
}

Kraterwirkung Kraterfeld::auswerten(Vek p, Vek licht) const {
    Kraterwirkung e;
    for (const Krater& k : m_krater) {
        if (punkt(p, k.mitte) < k.grenzeCos) continue;
        const Vek weg = p - k.mitte;
        const double d = laenge(weg);
        const double t = d / k.radius;
        if (t >= Weite) continue;
        const Profil pr = profil(k, t);
        e.hoehe += k.radius * pr.f;
        if (d > 1e-9) e.gefaelle = e.gefaelle + weg * (pr.df / d);

        const double sonne = punkt(licht, k.mitte);
        if (t >= 1 || sonne <= 0.01) continue;
        // Walk from the point towards the sun until the rim: the rim shades the point when it
        // rises above the sun's elevation as seen from there.
        const Vek quer = licht - k.mitte * sonne;
        const double querLaenge = laenge(quer);
        if (querLaenge < 1e-9) continue;
        const double steigung = sonne / querLaenge;
        const Vek v = weg * (1 / k.radius);
        const double vl = punkt(v, quer) / querLaenge;
        const double s = -vl + std::sqrt(std::max(0.0, vl * vl - punkt(v, v) + 1));
        if (s < 1e-6) continue;
        const double anstieg = (profil(k, 1).f - pr.f) / s;
        e.schatten *= glatt(-0.06, 0.06, steigung - anstieg);
    }
    return e;
}
