/*
 * Samples a colour function over a grid and averages the samples into smooth-edged pixels. The
 * sphere variant wraps its shader in a flat one and passes it through the same sampling.
 */
#include "Grundlagen.h"

Bild rendere(int breite, int hoehe, int teilung, const Flaechenshader& shader, int massstab) {
    breite *= massstab;
    hoehe *= massstab;
    Bild bild{breite, hoehe, std::vector<Farbe>(static_cast<std::size_t>(breite) * hoehe)};
    // Dividing by n returns shader coordinates to unscaled units: at massstab 2 and teilung 2,
    // pixel 3 first samples 3.25 / 2 = 1.625.
    const double schritt = 1.0 / teilung, n = massstab;
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x) {
            Farbe summe{0, 0, 0, 0};
            for (int j = 0; j < teilung; ++j)
                for (int i = 0; i < teilung; ++i) {
                    const Farbe f =
                        shader((x + (i + 0.5) * schritt) / n, (y + (j + 0.5) * schritt) / n);
                    // Coverage-weighted, so that see-through samples do not darken the edge.
                    summe = summe + Farbe{f.r * f.a, f.g * f.a, f.b * f.a, 0};
                    summe.a += f.a;
                }
            const double proben = teilung * teilung;
            // One opaque red sample in four gives full red at alpha 0.25; a zero sum must not be
            // divided by.
            bild.at(x, y) = summe.a > 0 ? Farbe{summe.r / summe.a, summe.g / summe.a,
                                                summe.b / summe.a, summe.a / proben}
                                        : Farbe{0, 0, 0, 0};
        }
    return bild;
}

Bild rendereKugel(int seite, double radius, int teilung, const Kugelshader& shader, int massstab) {
    const double mitte = seite / 2.0;
    return rendere(
        seite, seite, teilung,
        [&](double px, double py) {
            const double x = (px - mitte) / radius, y = (mitte - py) / radius;
            const double r2 = x * x + y * y;
            // Opaque black outside the disc, which also keeps the root below real.
            if (r2 >= 1) return Farbe{0, 0, 0, 1};
            Farbe f = shader({x, y, std::sqrt(1 - r2)});
            f.a = 1;
            return f;
        },
        massstab);
}
