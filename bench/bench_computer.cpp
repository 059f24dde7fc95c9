// The computer player: the CPU time of one decision of "stark", and over generated rounds the
// share of first shots of "stark" that hit and the shots "mittel" and "leicht" need.
#include "../src/Computerspieler/Computerspieler.h"
#include "../src/Universum/Aufstellung.h"
#include "../src/programm/Zufall.h"
#include "Benchumgebung.h"

#include <vector>

namespace {

constexpr double Breite = 1920, Hoehe = 1080;

// Round number k with five stations; with planeten > 0 only systems of that many planets.
TLage runde(std::uint32_t k, int planeten = 0) {
    std::array<bool, MaxSpieler + 1> aktiv{};
    for (int i = 1; i <= MaxSpieler; ++i) aktiv[std::size_t(i)] = true;
    for (std::uint32_t keim = k * 7919 + 1;; ++keim) {
        Zufallskeim = keim;
        const TAufstellung a = Aufstellen(Breite, Hoehe, aktiv);
        if (planeten > 0 && a.Planetenanzahl != planeten) continue;
        TLage l;
        l.Planeten = a.Planeten;
        l.Planetenanzahl = a.Planetenanzahl;
        for (int i = 1; i <= MaxSpieler; ++i)
            l.Stationen[std::size_t(i)] = {double(a.X[std::size_t(i)]), double(a.Y[std::size_t(i)]),
                                           true};
        return l;
    }
}

void EntscheidungStark(benchmark::State& state) {
    std::vector<TLage> runden;
    for (std::uint32_t k = 0; k < 16; ++k) runden.push_back(runde(k, 8));
    std::size_t n = 0;
    double versuche = 0;
    for (auto _ : state) {
        const TLage& l = runden[n % runden.size()];
        const TEntscheidung e =
            Entscheide(l, 1 + int(n % MaxSpieler), TSpielerart::Stark, TGedaechtnis{}, n);
        benchmark::DoNotOptimize(e);
        versuche += e.Versuche;
        ++n;
    }
    state.counters["Probeschuesse"] = versuche / double(n);
}
BENCHMARK(EntscheidungStark)->Unit(benchmark::kMillisecond)->MinTime(2);

// Shots of one computer until one hits an opponent; grenze + 1 when none of grenze does. Each
// is planned on the same round, as the real flights would go while nothing else falls.
int schuesseBisTreffer(const TLage& l, int schuetze, TSpielerart art, int grenze) {
    TGedaechtnis g;
    for (int k = 1; k <= grenze; ++k) {
        const TEntscheidung e = Entscheide(l, schuetze, art, g, std::uint64_t(k) * 31 + schuetze);
        if (TrifftGegner(e.Erwartung, schuetze)) return k;
        Merke(g, e);
    }
    return grenze + 1;
}

void Trefferquoten(benchmark::State& state) {
    constexpr int Runden = 200, Grenze = 20;
    for (auto _ : state) {
        int ersteTreffer = 0;
        double mittel = 0, leicht = 0;
        int mittelNie = 0, leichtNie = 0;
        for (std::uint32_t k = 0; k < Runden; ++k) {
            const TLage l = runde(1000 + k);
            const int schuetze = 1 + int(k % MaxSpieler);
            ersteTreffer += schuesseBisTreffer(l, schuetze, TSpielerart::Stark, 1) == 1;
            const int m = schuesseBisTreffer(l, schuetze, TSpielerart::Mittel, Grenze);
            const int n = schuesseBisTreffer(l, schuetze, TSpielerart::Leicht, Grenze);
            mittel += m;
            leicht += n;
            mittelNie += m > Grenze;
            leichtNie += n > Grenze;
        }
        state.counters["stark_erster_trifft"] = double(ersteTreffer) / Runden;
        // Rounds in which no shot of 20 hit count 21 shots.
        state.counters["mittel_Schuesse"] = mittel / Runden;
        state.counters["leicht_Schuesse"] = leicht / Runden;
        state.counters["mittel_nie"] = double(mittelNie) / Runden;
        state.counters["leicht_nie"] = double(leichtNie) / Runden;
    }
}
BENCHMARK(Trefferquoten)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return LaufeBenchmarks(argc, argv);
}
