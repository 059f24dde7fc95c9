/*
 * Paints planet discs by handing rendereKugel a shader that colours one surface point at a time.
 * Each drawing function first fixes an orientation, its noise fields and its landmarks, and the
 * shader then reads them for every sample. The shader turns the view-space normal n into planet
 * coordinates p, mixes the ground colour there, lights it and finally adds limb darkening or air.
 * Two frames run side by side: p goes with the turned light, n with Licht itself, and mixing them
 * would light the wrong side.
 */
#include "Bilder.h"
#include "Krater.h"
#include "Rauschen.h"

namespace {

// The disc is 124 pixels wide in a square of 125, which leaves half a pixel free on each side.
constexpr int Seite = 125;
constexpr double Radius = 62.0;
constexpr int Teilung = 4;

// Sunlight from the upper left, somewhat in front: a thin crescent of night on the lower right.
const Vek Licht = normiert({-0.52, 0.42, 0.76});
// Points at the viewer in view space, so it must be turned by dreh before it meets planet
// coordinates.
const Vek Blick{0, 0, 1};

// Lambert with a slightly wrapped terminator, so night does not cut in with a hard line.
double beleuchtung(Vek n, Vek licht, double umgriff = 0.06) {
    // Light reaches zero at a cosine of -umgriff instead of 0: 0.06 carries it about 3.4 degrees
    // past the terminator, 0.3 about 17. Dividing by 1 + umgriff keeps the fully lit point at 1.
    return klemme((punkt(n, licht) + umgriff) / (1 + umgriff));
}

double breite(Vek p) {
    // Rounding can push y of a unit vector just past 1, where asin would return NaN. The result is
    // in radians.
    return std::asin(klemme(p.y, -1, 1));
}

// Lambert alone looks too dim on a screen; lifting the mid tones gives a brighter day side.
double wahrgenommen(double licht) {
    // Black and full light stay put while 0.5 rises to about 0.57. The argument must not be
    // negative.
    return std::pow(licht, 0.8);
}

// Numerical gradient of a height field.
Vek gefaelle(const std::function<double(Vek)>& hoehe, Vek p) {
    // Forward differences, four evaluations per call. The probes leave the sphere slightly, so
    // hoehe must accept such points; gekippt later drops the part of the gradient that points
    // outwards.
    constexpr double e = 1e-3;
    const double h0 = hoehe(p);
    return Vek{hoehe(p + Vek{e, 0, 0}) - h0, hoehe(p + Vek{0, e, 0}) - h0,
               hoehe(p + Vek{0, 0, e}) - h0} *
           (1 / e);
}

// The value below which the given share of the visible face lies, for thresholds that do not
// depend on the noise's exact range.
double anteilSchwelle(const Drehung& dreh, const std::function<double(Vek)>& feld, double anteil) {
    std::vector<double> werte;
    constexpr int N = 90;
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) {
            // Cell centres of a grid over the disc, from about -0.99 to 0.99. Being even on the
            // flat disc, the samples weigh ground by the area it fills in the picture.
            const double x = (i + 0.5) / N * 2 - 1, y = (j + 0.5) / N * 2 - 1;
            if (x * x + y * y >= 1) continue;
            werte.push_back(feld(dreh({x, y, std::sqrt(1 - x * x - y * y)})));
        }
    // anteil must lie in 0..1: with 6001 samples, 0.6 picks index 3600. nth_element then puts only
    // that rank in place, which is cheaper than a full sort.
    const auto mitte = werte.begin() + static_cast<std::ptrdiff_t>(anteil * (werte.size() - 1));
    std::nth_element(werte.begin(), mitte, werte.end());
    return *mitte;
}

} // namespace

Bild zeichneErde(int massstab) {
    const Drehung dreh{grad(-14), grad(-35)};
    // The shader compares the light with p, so it needs the sun in planet coordinates too.
    const Vek licht = dreh(Licht);
    const Rauschen land(101), feuchte(102), wolken(103), wirbel(104), eis(105);

    const auto gelaende = [&](Vek p) {
        return land.fraktal(p * 1.25 + Vek{3.1, 1.7, 7.3}, 8) +
               0.45 * land.fraktal(p * 0.5 + Vek{-5.2, 2.2, 0.4}, 3);
    };
    // Heights are measured from here, so about 60 percent of the visible disc is sea before the
    // ice is laid on.
    const double kueste = anteilSchwelle(dreh, gelaende, 0.60);

    // Storms whose cloud bands wind around them, turning opposite ways in the two hemispheres.
    struct Sturm {
        Vek mitte;
        // staerke is the turn in radians at the centre, its sign the sense; at distance weite it
        // has dropped to 1/e, for the first storm from 2.6 to about 0.96.
        double staerke, weite;
    };
    const Sturm stuerme[] = {
        {dreh(normiert({0.30, 0.38, 0.87})), 2.6, 0.30},
        {dreh(normiert({-0.42, -0.40, 0.81})), -2.0, 0.26},
        {dreh(normiert({0.55, -0.15, 0.82})), -1.4, 0.20},
    };

    const Farbe tiefsee = rgb(8, 30, 92), see = rgb(18, 70, 152), flach = rgb(44, 128, 178);
    const Farbe wald = rgb(34, 82, 32), gruen = rgb(78, 118, 48), steppe = rgb(138, 128, 72);
    const Farbe wueste = rgb(196, 164, 108), gebirge = rgb(118, 96, 74), tundra = rgb(112, 112, 92);
    const Farbe eisweiss = rgb(236, 242, 250), wolkenweiss = rgb(250, 252, 255);
    const Farbe luft = rgb(92, 166, 255);

    return rendereKugel(
        Seite, Radius, Teilung,
        [&](Vek n) {
            const Vek p = dreh(n);
            const double lat = std::abs(breite(p));
            const double h = gelaende(p) - kueste;

            Farbe boden;
            bool wasser = h < 0;
            if (wasser) {
                // Depth is -h: at 0.03 the colour is halfway from flach to see, and from 0.4 on it
                // is all tiefsee.
                boden = mische(flach, see, glatt(0.0, 0.06, -h));
                boden = mische(boden, tiefsee, glatt(0.05, 0.4, -h));
            } else {
                const double f = feuchte.fraktal(p * 2.2 + Vek{1, 2, 3}, 6);
                // Dryness peaks at 24 degrees on both sides of the equator and falls with
                // moisture. For f = 0 the sum is 0.55 at that latitude, which is full desert, but
                // about -0.34 at the equator, which is none.
                const double trocken = glatt(
                    -0.1, 0.35, -f + 0.9 * std::exp(-quadrat((lat - grad(24)) / grad(11))) - 0.35);
                boden = mische(wald, gruen, glatt(-0.3, 0.3, f));
                // The order sets what covers what: mountains go over desert, tundra over both, and
                // the ice below over everything.
                boden = mische(boden, steppe, glatt(0.2, 0.6, trocken));
                boden = mische(boden, wueste, glatt(0.55, 0.95, trocken));
                boden = mische(boden, gebirge, glatt(0.22, 0.5, h) * 0.8);
                boden = mische(boden, tundra, glatt(grad(52), grad(64), lat));
            }
            // Noise moves the ice edge around 68 degrees so that it does not follow a circle of
            // latitude.
            const double polargrenze = grad(68) + grad(7) * eis.fraktal(p * 3.0, 4);
            const double vereist = glatt(polargrenze - grad(2.5), polargrenze + grad(2.5), lat);
            boden = mische(boden, eisweiss, vereist);
            // Frozen sea counts as land from here on: it gets relief and loses the sun's glint.
            if (vereist > 0.5) wasser = false;

            // Only the point where the cloud noise is read gets turned; the ground keeps p. The
            // storms act one after another, each measuring from where the last one left q.
            Vek q = p;
            for (const Sturm& s : stuerme) {
                const double d = laenge(q - s.mitte);
                q = dreheUm(q, s.mitte, s.staerke * std::exp(-quadrat(d / s.weite)));
            }
            // Three shifted reads of one noise field serve as the parts of an offset vector that
            // frays the clouds.
            const Vek verzug{wirbel.fraktal(q * 2.0 + Vek{0.3, 0, 0}, 4),
                             wirbel.fraktal(q * 2.0 + Vek{5.1, 1.3, 0}, 4),
                             wirbel.fraktal(q * 2.0 + Vek{0, 9.4, 2.2}, 4)};
            // Earth's cloud belts: wet at the equator and the storm tracks, clear in the
            // subtropics.
            const double guertel = -0.16 * std::exp(-quadrat((lat - grad(24)) / grad(10))) +
                                   0.10 * std::exp(-quadrat((lat - grad(55)) / grad(12))) +
                                   0.06 * std::exp(-quadrat(lat / grad(7)));
            const double w = wolken.fraktal(q * 2.4 + verzug * 0.9, 7) + guertel;
            const double bewoelkt = glatt(0.04, 0.5, w) * 0.95;

            // Relief only shows on land; the sea stays smooth.
            const Vek m =
                wasser ? p : gekippt(p, gefaelle(gelaende, p), 0.05 + 0.1 * klemme(h * 4));
            const double hell = wahrgenommen(beleuchtung(m, licht, 0.1));
            // Clouds are mixed in before lighting, so one brightness serves both, and 3.5 percent
            // remains on the night side.
            Farbe farbe = mische(boden, wolkenweiss, bewoelkt) * (0.035 + 0.965 * hell);
            if (wasser) {
                // Halfway between sun and viewer: the sea mirrors the sun where its normal p
                // points this way. With the power of 60, the glint is down to about 0.4 of its
                // peak 10 degrees off.
                const Vek halb = normiert(licht + dreh(Blick));
                const double glanz =
                    std::pow(std::max(0.0, punkt(p, halb)), 60) * 0.55 * (1 - bewoelkt);
                farbe = farbe + Farbe{0.9, 0.85, 0.7} * glanz;
            }
            // Air: a faint blue veil over the disc and a thin bright rim, lit a little past the
            // terminator.
            const double mu = n.z;
            // Facing the viewer (mu = 1) this is about 0.06, at the rim (mu = 0) 1.11, hence the
            // clamp when it is used.
            const double dunst = 0.06 + 0.9 * std::exp(-mu * 9) + 0.15 * quadrat(1 - mu);
            farbe = mische(farbe, luft * (0.05 + 0.95 * beleuchtung(n, Licht, 0.3)), klemme(dunst));
            return farbe;
        },
        massstab);
}

Bild zeichneNeptun(int massstab) {
    const Drehung dreh{grad(22), grad(10)};
    const Rauschen stroemung(201), schleier(202);
    const Vek fleck = dreh(normiert({0.28, -0.32, 0.9}));

    return rendereKugel(
        Seite, Radius, Teilung,
        [&](Vek n) {
            const Vek p = dreh(n);
            const double lat = breite(p);
            // The noise runs faster in y than in x and z, so its features lie stretched along the
            // latitudes. It shifts the bands by 0.045 radians, about 2.6 degrees, per unit of
            // noise.
            const double w = lat + 0.045 * stroemung.fraktal(Vek{p.x * 2.5, p.y * 9, p.z * 2.5}, 5);
            // The inner sine makes the bands unevenly wide; the outer one is brought to 0..1.
            const double band = 0.5 + 0.5 * std::sin(w * 8.5 + 0.7 * std::sin(w * 3.1));
            Farbe farbe = mische(rgb(54, 130, 178), rgb(104, 186, 196), 0.25 + 0.35 * band);
            farbe =
                mische(farbe, rgb(40, 104, 150), glatt(grad(45), grad(80), std::abs(lat)) * 0.6);
            // A faint dark oval and a few pale high streaks, both barely there.
            const double dunkel = std::exp(-quadrat(laenge(p - fleck) / 0.13));
            farbe = farbe * (1 - 0.18 * dunkel);
            const double streifen =
                glatt(0.35, 0.8, schleier.fraktal(Vek{p.x * 3, p.y * 22, p.z * 3}, 4));
            farbe = mische(farbe, rgb(200, 232, 240), 0.25 * streifen);

            const double mu = n.z;
            // Limb darkening: the factor falls from 1 in the middle of the disc to 0.55 at the
            // rim.
            const double hell = beleuchtung(n, Licht, 0.1) * (0.55 + 0.45 * std::sqrt(mu));
            farbe = farbe * (0.03 + 0.97 * hell);
            // The haze is lit as well, so it fades out on the night side instead of glowing there.
            return mische(farbe, rgb(120, 190, 230) * beleuchtung(n, Licht, 0.3),
                          0.35 * std::exp(-mu * 7));
        },
        massstab);
}

Bild zeichneJupiter(int massstab) {
    const Drehung dreh{grad(12), grad(40)};
    const Rauschen wirbel(301), feinheit(302);
    const Vek fleck = dreh(normiert({0.32, -0.36, 0.88}));
    const double fleckBreite = breite(fleck);
    // Longitude is 0 along z and grows towards x. The ovals and lon0 below must keep to the same
    // convention.
    const double fleckLaenge = std::atan2(fleck.x, fleck.z);
    // A string of small white storms south of the spot.
    std::vector<Vek> ovale;
    for (int i = 0; i < 4; ++i) {
        // The four ovals sit at -0.9, -0.35, 0.2 and 0.75 radians from the spot's longitude.
        const double lon = fleckLaenge - 0.9 + 0.55 * i, lat = grad(-40);
        ovale.push_back(
            {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)});
    }

    // Belts and zones from south to north pole, by latitude in degrees.
    const std::vector<Stufe> baender{
        {-90, rgb(112, 92, 78)},  {-62, rgb(146, 112, 84)},  {-48, rgb(206, 168, 126)},
        {-41, rgb(160, 104, 66)}, {-34, rgb(222, 190, 148)}, {-27, rgb(226, 196, 156)},
        {-19, rgb(176, 98, 56)},  {-11, rgb(160, 84, 46)},   {-6, rgb(236, 208, 164)},
        {0, rgb(224, 180, 128)},  {5, rgb(238, 212, 170)},   {9, rgb(168, 88, 48)},
        {17, rgb(184, 104, 62)},  {21, rgb(232, 198, 152)},  {28, rgb(176, 116, 72)},
        {33, rgb(214, 176, 132)}, {44, rgb(168, 126, 92)},   {60, rgb(144, 114, 90)},
        {90, rgb(116, 98, 84)},
    };

    return rendereKugel(
        Seite, Radius, Teilung,
        [&](Vek n) {
            Vek p = dreh(n);
            // The spot: an oval, and the band flow winds around it.
            const double lat0 = breite(p);
            const double lon0 = std::atan2(p.x, p.z);
            // The cosine turns a longitude difference into real distance at the spot's latitude. e
            // = 1 is then an oval reaching 0.19 radians sideways and 0.105 up and down.
            const double ex = (lon0 - fleckLaenge) * std::cos(fleckBreite) / 0.19;
            const double ey = (lat0 - fleckBreite) / 0.105;
            const double e = std::sqrt(ex * ex + ey * ey);
            // e was taken before this turn, so the spot keeps a smooth outline while the bands
            // wind around it. The turn is 2.2 radians at the centre and about 0.8 at e = 1.4.
            p = dreheUm(p, fleck, -2.2 * std::exp(-quadrat(e / 1.4)));

            const double lat = breite(p);
            // Flow is stretched along the bands; its sway grows where bands meet.
            const double zug = wirbel.fraktal(Vek{p.x * 3.0, p.y * 13, p.z * 3.0}, 6);
            const double kraeusel = wirbel.fraktal(p * 9 + Vek{4, 4, 4}, 4);
            const double w = lat / grad(1) + 3.2 * zug + 1.2 * kraeusel;
            // The sway can carry w beyond 90 degrees either way; verlauf then holds the end
            // colour.
            Farbe farbe = verlauf(baender, w);
            farbe = farbe * (1 + 0.09 * feinheit.fraktal(Vek{p.x * 5, p.y * 40, p.z * 5}, 4));

            for (const Vek& o : ovale) {
                const Vek d = p - o;
                const double weite = std::hypot(d.x * 0.7, d.y * 1.3, d.z * 0.7);
                // With its edges swapped, glatt falls as weite grows: 1 up to 0.015, a half at
                // 0.0325, 0 from 0.05.
                farbe = mische(farbe, rgb(236, 224, 200), glatt(0.05, 0.015, weite) * 0.85);
            }

            const Farbe fleckFarbe =
                mische(rgb(204, 96, 62), rgb(178, 72, 46), glatt(0.2, 1.0, e)) *
                (1 + 0.12 * kraeusel);
            // The pale collar is laid down first and the spot over it, so only a ring outside the
            // spot stays visible.
            farbe = mische(farbe, rgb(238, 214, 178), glatt(1.55, 1.15, e) * 0.6);
            farbe = mische(farbe, fleckFarbe, glatt(1.08, 0.92, e));

            const double mu = n.z;
            const double hell = beleuchtung(n, Licht, 0.05) * (0.5 + 0.5 * std::pow(mu, 0.45));
            return farbe * (0.03 + 0.97 * hell);
        },
        massstab);
}

Bild zeichneRoterPlanet(int massstab) {
    const Drehung dreh{grad(-24), grad(75)};
    const Vek licht = dreh(Licht);
    const Rauschen albedo(401), relief(402), kappe(403);
    // Radii are angles, 0.03 to 0.22 radians or about 1.7 to 12.6 degrees. Without a frequency
    // function all 140 craters are kept.
    const Kraterfeld krater(404, 140, 0.03, 0.22, 0.55);
    const auto hoehe = [&](Vek p) { return 0.012 * relief.fraktal(p * 6, 5); };

    return rendereKugel(
        Seite, Radius, Teilung,
        [&](Vek n) {
            const Vek p = dreh(n);
            const double lat = breite(p);
            const double a = albedo.fraktal(p * 1.6 + Vek{2, 0, 1}, 7);
            Farbe farbe = mische(rgb(196, 104, 58), rgb(214, 140, 88), glatt(-0.5, -0.1, a) * 0.6);
            farbe = mische(farbe, rgb(108, 56, 36), glatt(0.0, 0.35, a) * 0.85);
            const double grenze = grad(78) + grad(3) * kappe.fraktal(p * 3, 3);
            // The signed latitude gives each pole its own cap, the southern one slightly thinner
            // at 0.9.
            const double eis = std::max(glatt(grenze - grad(2), grenze + grad(2), lat),
                                        0.9 * glatt(grenze - grad(2), grenze + grad(2), -lat));
            farbe = mische(farbe, rgb(242, 236, 230), eis);

            const Kraterwirkung k = krater.auswerten(p, licht);
            // Frost fills the relief under the cap.
            const Vek m = gekippt(p, k.gefaelle + gefaelle(hoehe, p), 0.8 * (1 - 0.7 * eis));

            const double mu = n.z;
            // Even a full crater shadow leaves 45 percent of the light.
            const double hell = wahrgenommen(beleuchtung(m, licht) * (0.45 + 0.55 * k.schatten));
            farbe = farbe * (0.03 + 0.97 * hell * (0.8 + 0.2 * std::sqrt(mu)));
            // Dusty air, pink at the limb.
            return mische(farbe, rgb(226, 150, 118) * beleuchtung(n, Licht, 0.25),
                          0.5 * std::exp(-mu * 9));
        },
        massstab);
}

Bild zeichneMond(int massstab) {
    const Drehung dreh{grad(8), grad(-20)};
    const Vek licht = dreh(Licht);
    const Rauschen meere(501), boden(502), relief(503), strahlen(505);
    const auto meer = [&](Vek p) {
        return glatt(0.08, 0.26, meere.fraktal(p * 1.05 + Vek{7, 3, 1}, 6));
    };
    // On the plains a crater survives with a chance of only 0.2, so fewer than 520 are to be
    // expected.
    Kraterfeld krater(504, 520, 0.022, 0.2, 0.3, [&](Vek p) { return 1 - 0.8 * meer(p); });
    const auto hoehe = [&](Vek p) { return 0.01 * relief.fraktal(p * 7, 5); };

    // Young craters throw bright rays of fresh dust far over the older ground.
    struct Strahlenkrater {
        // u and v span the tangent plane at mitte, so that a direction around the crater can be
        // read as an angle.
        Vek mitte, u, v;
        double weite;
    };
    std::vector<Strahlenkrater> jung;
    for (Vek blick : {Vek{-0.28, -0.52, 0.81}, Vek{0.38, 0.36, 0.85}}) {
        const Vek c = dreh(normiert(blick));
        // This needs a centre away from the poles, where the product with the y axis would vanish.
        const Vek u = normiert(kreuz(c, Vek{0, 1, 0}));
        jung.push_back({c, u, kreuz(c, u), 1.0});
        // Added directly, so the thinning on the plains cannot drop these two.
        krater.hinzufuegen(c, 0.045, 0.3);
    }

    return rendereKugel(
        Seite, Radius, Teilung,
        [&](Vek n) {
            const Vek p = dreh(n);
            const double m = meer(p);
            const double b = boden.fraktal(p * 5, 5);
            Farbe farbe = mische(rgb(196, 194, 188), rgb(164, 162, 158), glatt(-0.4, 0.4, b));
            farbe = mische(farbe, mische(rgb(88, 88, 93), rgb(72, 73, 79), glatt(-0.3, 0.3, b)), m);
            for (const Strahlenkrater& j : jung) {
                const double d = laenge(p - j.mitte);
                const double w = std::atan2(punkt(p, j.v), punkt(p, j.u));
                // Reading the noise at the cosine and sine of the angle avoids a seam where atan2
                // jumps from pi to -pi. Distance enters weakly, so the streaks run outwards.
                const double strahl = glatt(
                    0.05, 0.55, strahlen.fraktal(Vek{std::cos(w) * 7, std::sin(w) * 7, d * 2}, 3));
                const double hof = std::exp(-quadrat(d / 0.1));
                // At the centre, ray and halo can add up to 1.35, hence the clamp.
                farbe = mische(farbe, rgb(246, 244, 236),
                               klemme(strahl * std::exp(-d / (0.45 * j.weite)) * 0.6 + hof * 0.75));
            }

            const Kraterwirkung k = krater.auswerten(p, licht);
            // Fresh ejecta on the rims is brighter, old dust in the bowls darker.
            farbe = farbe * klemme(1 + 6 * k.hoehe, 0.75, 1.2);
            // The plains are lava, smoother than the highlands.
            const Vek s = gekippt(p, k.gefaelle + gefaelle(hoehe, p) * (1 - 0.7 * m), 0.7);

            // Dust scatters nearly alike at every angle (Lommel-Seeliger), hence the flat full
            // face.
            const double mu0 = std::max(0.0, punkt(s, licht)), mu = std::max(1e-3, n.z);
            // Equal angles give 1, while mu0 = 0.8 with mu = 0.2 gives 1.6, which lifts the sunlit
            // limb. The lower bound on mu rules out 0 / 0.
            const double streu = 2 * mu0 / (mu0 + mu);
            // Shadows keep a little light scattered from the sunlit crater walls.
            const double hell = (0.4 * streu + 0.6 * mu0) * (0.12 + 0.88 * k.schatten);
            // Up to 1.1 is let through for bright ground; kanal cuts any channel still above full
            // when the palette is built.
            return farbe * (0.025 + 0.975 * klemme(hell, 0, 1.1));
        },
        massstab);
}
