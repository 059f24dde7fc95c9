// Synthesises the game's sound effects and writes them as WAV files into the given folder.
// The seeds are fixed, so every run gives the same files.
#include "Bausteine.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

constexpr double Zweipi = 2 * std::numbers::pi;
// About -6 dBFS: two sounds at once still fit below full scale, and the mixer's limiter rarely has
// anything to do.
constexpr float Spitze = 0.48f;

// The launch: a hiss that rises through a narrow band, over a chirp that rises with it.
Klang start() {
    const double dauer = 0.3;
    Klang k(Abtastwerte(dauer));
    TRauschen rauschen(11);
    TZustandsfilter band(4);
    double phase = 0;
    for (std::size_t i = 0; i < k.size(); ++i) {
        const double t = double(i) / Abtastrate;
        const double f = Sweep(t, dauer, 250, 1400);
        phase += Zweipi * f / Abtastrate;
        band.Schritt(rauschen(), 2.2 * f);
        const double ton = std::tanh(1.5 * std::sin(phase)) * 0.8;
        k[i] = float((ton + 1.2 * band.Bandpass()) * Huellkurve(t, 0.01, 0.28));
    }
    Abschliessen(k, Spitze);
    return k;
}

// A planet contact: a dull thud that falls in pitch, with a short burst of low noise.
Klang einschlag() {
    const double dauer = 0.25;
    Klang k(Abtastwerte(dauer));
    TRauschen rauschen(23);
    TZustandsfilter tief(0.8);
    double phase = 0;
    for (std::size_t i = 0; i < k.size(); ++i) {
        const double t = double(i) / Abtastrate;
        phase += Zweipi * Sweep(t, 0.15, 150, 45) / Abtastrate;
        tief.Schritt(rauschen(), Sweep(t, 0.1, 1800, 250));
        k[i] = float(std::sin(phase) * Huellkurve(t, 0.002, 0.22) +
                     1.2 * tief.Tiefpass() * Huellkurve(t, 0.001, 0.08));
    }
    Abschliessen(k, Spitze);
    return k;
}

// A station's blast: noise whose low pass closes from bright to a rumble, crackle early on,
// and a deep drone beneath.
Klang explosion() {
    const double dauer = 0.7;
    Klang k(Abtastwerte(dauer));
    TRauschen rauschen(37), knistern(41);
    TZustandsfilter tief(0.7);
    double phase = 0;
    for (std::size_t i = 0; i < k.size(); ++i) {
        const double t = double(i) / Abtastrate;
        tief.Schritt(rauschen(), Sweep(t, 0.5, 1800, 120));
        phase += Zweipi * Sweep(t, dauer, 70, 40) / Abtastrate;
        // Sparse clicks, fewer as the blast dies down.
        const float klick = knistern() > 0.985f - 0.02f * float(t) ? knistern() : 0.0f;
        k[i] = float((1.6 * tief.Tiefpass() + 0.6 * std::sin(phase)) * Huellkurve(t, 0.004, 0.65) +
                     0.5 * klick * Huellkurve(t, 0, 0.25));
    }
    Abschliessen(k, Spitze);
    return k;
}

// The evaluation: four notes rising through a major chord, each a bell of three partials.
Klang auswertung() {
    const double dauer = 0.8;
    const double noten[] = {523.25, 659.26, 783.99, 1046.5}; // C5 E5 G5 C6
    const double abstand = 0.09;
    Klang k(Abtastwerte(dauer));
    for (std::size_t i = 0; i < k.size(); ++i) {
        const double t = double(i) / Abtastrate;
        double s = 0;
        for (int n = 0; n < 4; ++n) {
            const double tn = t - n * abstand;
            if (tn < 0) break;
            const double abfall = n == 3 ? 0.6 : 0.3;
            const double f = noten[n];
            s += (std::sin(Zweipi * f * tn) + 0.35 * std::sin(Zweipi * 2 * f * tn) +
                  0.12 * std::sin(Zweipi * 3.01 * f * tn)) *
                 Huellkurve(tn, 0.01, abfall);
        }
        k[i] = float(s);
    }
    Abschliessen(k, Spitze);
    return k;
}

struct TAuftrag {
    const char* datei;
    Klang (*erzeuge)();
};

const TAuftrag Auftraege[] = {
    {"start.wav", start},
    {"einschlag.wav", einschlag},
    {"explosion.wav", explosion},
    {"auswertung.wav", auswertung},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: %s <Zielordner>\n", argv[0]);
        return 2;
    }
    for (const TAuftrag& a : Auftraege) {
        const std::string pfad = std::string(argv[1]) + "/" + a.datei;
        if (!SchreibeWav(pfad, a.erzeuge())) {
            std::fprintf(stderr, "Kann nicht schreiben: %s\n", pfad.c_str());
            return 1;
        }
        std::printf("%s\n", pfad.c_str());
    }
    return 0;
}
