// Mouse aiming on a full-HD battlefield with eight planets: one move with Shift held (the
// 500-step preview erased and drawn again, the band, both edits and the station redrawn),
// one move without Shift, and the preview's erase and redraw alone.
#include "Benchumgebung.h"
#include "RaumschiffThreads/Flugbahn.h"
#include "RaumschiffThreads/Planeten.h"
#include "Spieltabelle/Spieler.h"
#include "Universum/F_Universum.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// The station at the left edge aims right at speed 2: the preview runs across the field, on
// the screen for all of its 500 steps, between planets that pull but are not met.
constexpr int StationX = 100, StationY = 540;
constexpr int ZeigerX = StationX - 20;

void vorbereiten() {
    SpielerZuruecksetzen();
    TSpieler& s = Spieler[1];
    s.Name = QString::fromUtf16(Slotvorgaben[1].name);
    s.Farbe = Slotvorgaben[1].farbe;
    s.aktiv = true;
    s.X = StationX;
    s.Y = StationY;
    s.v0 = 2;
    Spieleranzahl = 1;
    aktuellerSpieler = 1;

    PlanetenZuruecksetzen();
    Planetenanzahl = 8;
    // Two rows mirrored about the path: their pulls across it nearly cancel.
    for (int p = 1; p <= 4; ++p) {
        const int r = 20 + 6 * p;
        const double x = 300.0 + 400 * (p - 1), masse = r * r * r * 0.05;
        Planeten[std::size_t(p)] = TPlanet{x, StationY - 340.0, masse, r, p % 5};
        Planeten[std::size_t(p + 4)] = TPlanet{x, StationY + 340.0, masse, r, (p + 2) % 5};
    }
    F_Universum->resize(1920, 1080);
    F_Universum->Flaeche().SetzeGroesse(F_Universum->size());
    F_Universum->ZeichnePlanetenNeu();
}

// How many steps the preview from this pointer takes: all 500, or the figures mean less.
int vorschauschritte(int zeigerY) {
    const double dx = StationX - ZeigerX, dy = zeigerY - StationY;
    double winkel = std::atan(dy / dx) * 180 / std::numbers::pi;
    if (dy < 0) winkel += 360;
    const double v = 0.1 * std::hypot(dx, dy);
    const TMuendung m = Muendung(StationX, StationY, winkel);
    TFlugpunkt p = Abschuss(m.x, m.y, v, winkel);
    for (int k = 1; k <= 500; ++k) {
        const bool kontakt =
            Planetenwirkung(Planeten, Planetenanzahl, p.x, p.y, p.vx, p.vy, GrenzeRakete).Kontakt !=
            0;
        Vorruecken(p);
        if (kontakt) return k;
    }
    return 500;
}

// Two pointer rows one pixel apart: every move changes the angle text, so the station is
// redrawn each time, as on a real drag.
void bewege(benchmark::State& state, Qt::KeyboardModifiers tasten) {
    vorbereiten();
    int zeile = 0;
    for (auto _ : state) {
        F_Universum->FormMouseMove(Qt::LeftButton, tasten, ZeigerX, StationY + zeile);
        zeile ^= 1;
    }
    F_Universum->ZeichneGummiband(0, 0, true);
    F_Universum->Bahnvorschau(true, 0, 0);
}

void MausMitUmschalt(benchmark::State& state) {
    bewege(state, Qt::ShiftModifier);
}
BENCHMARK(MausMitUmschalt)->Unit(benchmark::kMicrosecond);

void MausOhneUmschalt(benchmark::State& state) {
    bewege(state, Qt::NoModifier);
}
BENCHMARK(MausOhneUmschalt)->Unit(benchmark::kMicrosecond);

void VorschauLoeschenUndZeichnen(benchmark::State& state) {
    vorbereiten();
    F_Universum->Bahnvorschau(false, 0, 2);
    for (auto _ : state) F_Universum->Bahnvorschau(false, 0, 2);
    F_Universum->Bahnvorschau(true, 0, 0);
}
BENCHMARK(VorschauLoeschenUndZeichnen)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return LaufeBenchmarks(argc, argv, [] {
        vorbereiten();
        std::printf("Vorschau: %d und %d Schritte ohne Planetenkontakt (von 500)\n",
                    vorschauschritte(StationY), vorschauschritte(StationY + 1));
    });
}
