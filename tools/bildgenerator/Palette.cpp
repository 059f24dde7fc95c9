/*
 * Rounds the picture's pixels to 8 bits and counts their colours, leaving out the fixed ones,
 * which already own a slot. The slots left go to the picture's own colours, one each if they fit,
 * otherwise to box means refined by k-means. Last, the same rounded pixels are matched against the
 * finished table. Choosing and matching work on premultiplied channels, where the hue of a nearly
 * invisible pixel hardly counts.
 */
#include "Palette.h"

#include <array>
#include <limits>
#include <map>

namespace {

using Punkt = std::array<double, 4>; // premultiplied r, g, b and alpha, 0..255

// Green weighs most, blue least, roughly as the eye separates them.
constexpr Punkt Gewicht{3.0, 4.0, 2.0, 3.0};

// No root is taken, since distances are only compared. A gap of 10 costs 400 in green but 200 in
// blue.
double abstand(const Punkt& a, const Punkt& b) {
    double s = 0;
    for (int k = 0; k < 4; ++k) s += Gewicht[k] * quadrat(a[k] - b[k]);
    return s;
}

Punkt ausRgb(QRgb c) {
    const double a = qAlpha(c) / 255.0;
    return {qRed(c) * a, qGreen(c) * a, qBlue(c) * a, static_cast<double>(qAlpha(c))};
}

int kanal(double v) {
    return static_cast<int>(std::lround(klemme(v, 0, 255)));
}

// Undoes the premultiplying of ausRgb, using the rounded alpha. Alpha 0 leaves before the division
// and gives the same transparent black that see-through pixels get.
QRgb zuRgb(const Punkt& p) {
    const int a = kanal(p[3]);
    if (a == 0) return qRgba(0, 0, 0, 0);
    const double f = 255.0 / a;
    QRgb c = qRgba(kanal(p[0] * f), kanal(p[1] * f), kanal(p[2] * f), a);
    // Pure fuchsia is the game's flood-fill border colour; it must never appear in a picture.
    if ((c & 0xFFFFFFu) == 0xFF00FFu) c = qRgba(254, 0, 255, a);
    return c;
}

struct Farbwert {
    Punkt p;
    double anzahl;
};

struct Kiste {
    std::vector<Farbwert> werte;
    double fehler = 0; // weighted squared spread around the mean
    int achse = 0;

    // Spread is the sum of squares minus the squared sum over n, so boxes with many pixels weigh
    // more. Counts 3 and 1 at values 10 and 20 give 700 - 50 * 50 / 4 = 75 before the channel
    // weight. The box must not be empty.
    void vermesse() {
        Punkt mittel{}, quad{};
        double n = 0;
        for (const auto& w : werte) {
            n += w.anzahl;
            for (int k = 0; k < 4; ++k) {
                mittel[k] += w.anzahl * w.p[k];
                quad[k] += w.anzahl * w.p[k] * w.p[k];
            }
        }
        fehler = 0;
        double groesste = -1;
        for (int k = 0; k < 4; ++k) {
            const double streuung = Gewicht[k] * (quad[k] - mittel[k] * mittel[k] / n);
            fehler += streuung;
            if (streuung > groesste) groesste = streuung, achse = k;
        }
        // Rounding may leave a trace of spread in a single colour; zero keeps such a box from
        // being split.
        if (werte.size() < 2) fehler = 0;
    }
};

std::vector<Punkt> medianschnitt(std::vector<Farbwert> werte, std::size_t anzahl) {
    std::vector<Kiste> kisten(1);
    kisten[0].werte = std::move(werte);
    kisten[0].vermesse();
    while (kisten.size() < anzahl) {
        auto beste =
            std::max_element(kisten.begin(), kisten.end(),
                             [](const Kiste& a, const Kiste& b) { return a.fehler < b.fehler; });
        if (beste->fehler <= 0) break;
        auto& w = beste->werte;
        const int k = beste->achse;
        std::sort(w.begin(), w.end(),
                  [k](const Farbwert& a, const Farbwert& b) { return a.p[k] < b.p[k]; });
        double gesamt = 0, halb = 0;
        for (const auto& f : w) gesamt += f.anzahl;
        std::size_t schnitt = 0;
        while (schnitt + 1 < w.size() && halb + w[schnitt].anzahl < gesamt / 2)
            halb += w[schnitt++].anzahl;
        // Both halves need a colour: counts 6, 1, 1 stop the walk at 0, and the clamp moves the
        // cut to 1.
        schnitt = std::clamp<std::size_t>(schnitt, 1, w.size() - 1);
        Kiste neu;
        neu.werte.assign(w.begin() + static_cast<std::ptrdiff_t>(schnitt), w.end());
        w.resize(schnitt);
        beste->vermesse();
        neu.vermesse();
        // Appending may move the boxes in memory, so beste and w must not be used after this.
        kisten.push_back(std::move(neu));
    }
    std::vector<Punkt> mitten;
    for (const auto& kiste : kisten) {
        Punkt m{};
        double n = 0;
        for (const auto& f : kiste.werte) {
            n += f.anzahl;
            for (int k = 0; k < 4; ++k) m[k] += f.anzahl * f.p[k];
        }
        for (auto& v : m) v /= n;
        mitten.push_back(m);
    }
    return mitten;
}

// On a tie the lower index wins, which favours the fixed colours at the front of the table.
std::size_t naechster(const std::vector<Punkt>& palette, const Punkt& p) {
    std::size_t beste = 0;
    double bester = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const double d = abstand(palette[i], p);
        if (d < bester) bester = d, beste = i;
    }
    return beste;
}

} // namespace

QImage zuPalettenbild(const Bild& bild, const std::vector<QRgb>& feste) {
    // The picture's colours, rounded to 8 bits and counted.
    std::vector<QRgb> pixel;
    pixel.reserve(bild.punkte.size());
    for (const Farbe& f : bild.punkte) {
        const double a = klemme(f.a);
        // Pixels whose alpha would round to 0 become one colour, whatever their channels hold.
        pixel.push_back(a * 255 < 0.5 ? qRgba(0, 0, 0, 0)
                                      : qRgba(kanal(f.r * 255), kanal(f.g * 255), kanal(f.b * 255),
                                              kanal(a * 255)));
    }
    std::map<QRgb, double> haeufigkeit;
    for (QRgb c : pixel)
        if (std::find(feste.begin(), feste.end(), c) == feste.end()) haeufigkeit[c] += 1;

    std::vector<Farbwert> werte;
    for (const auto& [c, n] : haeufigkeit) werte.push_back({ausRgb(c), n});

    const std::size_t frei = 256 - feste.size();
    std::vector<Punkt> gewaehlt;
    if (werte.size() <= frei) {
        for (const auto& w : werte) gewaehlt.push_back(w.p);
    } else {
        gewaehlt = medianschnitt(werte, frei);
        // k-means rounds pull each entry to the mean of the colours it actually serves.
        for (int runde = 0; runde < 12; ++runde) {
            std::vector<Punkt> summe(gewaehlt.size(), Punkt{});
            std::vector<double> gewicht(gewaehlt.size(), 0);
            for (const auto& w : werte) {
                const std::size_t i = naechster(gewaehlt, w.p);
                for (int k = 0; k < 4; ++k) summe[i][k] += w.anzahl * w.p[k];
                gewicht[i] += w.anzahl;
            }
            // An entry that serves no colour stays where it is, which avoids a division by zero.
            for (std::size_t i = 0; i < gewaehlt.size(); ++i)
                if (gewicht[i] > 0)
                    for (int k = 0; k < 4; ++k) gewaehlt[i][k] = summe[i][k] / gewicht[i];
        }
    }

    QList<QRgb> tabelle(feste.begin(), feste.end());
    for (const auto& p : gewaehlt) {
        const QRgb c = zuRgb(p);
        // Different means can round to the same colour, so the table may end up with fewer than
        // 256 entries.
        if (!tabelle.contains(c)) tabelle.push_back(c);
    }
    // Matching uses the rounded entries that the table really holds, not the exact means.
    std::vector<Punkt> palette;
    for (QRgb c : tabelle) palette.push_back(ausRgb(c));

    QImage ergebnis(bild.breite, bild.hoehe, QImage::Format_Indexed8);
    ergebnis.setColorTable(tabelle);
    std::map<QRgb, int> zuordnung;
    for (int y = 0; y < bild.hoehe; ++y) {
        // Rows are padded to 4 bytes (125 pixels take 128), so each row's start is asked for.
        uchar* zeile = ergebnis.scanLine(y);
        for (int x = 0; x < bild.breite; ++x) {
            const QRgb c = pixel[static_cast<std::size_t>(y) * bild.breite + x];
            auto it = zuordnung.find(c);
            if (it == zuordnung.end())
                it = zuordnung.emplace(c, static_cast<int>(naechster(palette, ausRgb(c)))).first;
            zeile[x] = static_cast<uchar>(it->second);
        }
    }
    return ergebnis;
}
