// Round generation with its full redraw on a full-HD battlefield, and the redraw alone.
#include "../src/Spielernameneingabe/Spieler.h"
#include "../src/Universum/F_Universum.h"
#include "Benchumgebung.h"

namespace {

void vorbereiten() {
    for (int i = 1; i <= MaxSpieler; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        s.Name = QString::fromUtf16(Slotvorgaben[std::size_t(i)].name);
        s.Farbe = Slotvorgaben[std::size_t(i)].farbe;
        s.aktiv = true;
        s.phi0 = s.phiGezeichnet = 30.0 * i;
        s.v0 = 5;
    }
    Spieleranzahl = MaxSpieler;
    F_Universum->resize(1920, 1080);
}

void NeuesSpiel(benchmark::State& state) {
    vorbereiten();
    for (auto _ : state) F_Universum->NeuesSpiel();
}
BENCHMARK(NeuesSpiel)->Unit(benchmark::kMillisecond);

void ZeichnePlanetenNeu(benchmark::State& state) {
    vorbereiten();
    F_Universum->NeuesSpiel();
    for (auto _ : state) F_Universum->ZeichnePlanetenNeu();
}
BENCHMARK(ZeichnePlanetenNeu)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return LaufeBenchmarks(argc, argv);
}
