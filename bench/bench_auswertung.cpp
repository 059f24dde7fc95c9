// Opening the evaluation window: the evaluation itself (bonus, totals, ranking, five lines,
// survivor message) and the whole opening with showing the window; the ranking alone.
#include "Auswertungsunit/Auswertung.h"
#include "Auswertungsunit/Rangliste.h"
#include "Benchumgebung.h"
#include "Spieltabelle/Spieler.h"
#include "Universum/F_Universum.h"

namespace {

void vorbereiten() {
    SpielerZuruecksetzen();
    for (int i = 1; i <= MaxSpieler; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        // Slot 3 gets an empty name, so the evaluation meets a nameless player too.
        s.Name = i == 3 ? QString() : QString::fromUtf16(Slotvorgaben[std::size_t(i)].name);
        s.Farbe = Slotvorgaben[std::size_t(i)].farbe;
    }
    // Slot 2 alone is in play and is also the current player: the survivor's case.
    Spieler[2].aktiv = true;
    aktuellerSpieler = 2;
    Spieleranzahl = 1;
}

// Round points that give a different order each time.
void neueRunde(int n) {
    for (int i = 1; i <= MaxSpieler; ++i) {
        // The remainder 0..59 becomes -17..42: for n = 1, slot 1 gets 20 - 17 = 3 and slot 4 gets
        // 59 - 17 = 42.
        Spieler[std::size_t(i)].Punkte = (n * 7 + i * 13) % 60 - 17;
        Spieler[std::size_t(i)].Gesamtpunkte = (n * 11 + i * 5) % 200 - 30;
    }
}

void FormShow(benchmark::State& state) {
    vorbereiten();
    int n = 0;
    for (auto _ : state) {
        neueRunde(++n);
        Auswertung->FormShow();
    }
}
BENCHMARK(FormShow)->Unit(benchmark::kMicrosecond);

void FensterOeffnen(benchmark::State& state) {
    vorbereiten();
    int n = 0;
    for (auto _ : state) {
        neueRunde(++n);
        Auswertung->show();
        // Without hiding, the next show() would find the window already open; the figure includes
        // this step.
        Auswertung->hide();
    }
}
BENCHMARK(FensterOeffnen)->Unit(benchmark::kMicrosecond);

void Rangliste(benchmark::State& state) {
    // Index 0 is unused, as slots count from 1; slots 2 and 3 tie.
    std::array<std::int32_t, 6> gesamt{0, 10, 20, 20, 0, -17};
    for (auto _ : state) {
        const auto platz = Rangfolge(gesamt);
        for (int i = 1; i <= 5; ++i) {
            const int k = platz[std::size_t(i)];
            benchmark::DoNotOptimize(Listenzeile(Spieler[std::size_t(k)].Name, 62, gesamt[k]));
        }
        // Slot 1 draws level with the two 20s in the eleventh pass and exceeds them from the
        // twelfth.
        gesamt[1] += 1;
    }
}
BENCHMARK(Rangliste)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Sets Auswertung before the benchmarks that dereference it run.
    return LaufeBenchmarks(argc, argv);
}
