// Round generation with its full redraw, and the redraw alone. On a shown window with its
// first frame, at full HD and at 4K (run on a display of that size, such as Xvfb), and on the
// worst case of eight planets of the largest radius.
#include "Benchumgebung.h"
#include "Grundlagen/Zufall.h"
#include "RaumschiffThreads/Planeten.h"
#include "Spieltabelle/Spieler.h"
#include "Universum/F_Universum.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace {

void vorbereiten(int breite = 1920, int hoehe = 1080) {
    for (int i = 1; i <= MaxSpieler; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        s.Name = QString::fromUtf16(Slotvorgaben[std::size_t(i)].name);
        s.Farbe = Slotvorgaben[std::size_t(i)].farbe;
        s.aktiv = true;
        s.phi0 = s.phiGezeichnet = 30.0 * i;
        s.v0 = 5;
    }
    Spieleranzahl = MaxSpieler;
    F_Universum->resize(breite, hoehe);
}

// Shown, exposed and at the size asked for; false when the display cannot hold it.
bool zeige(int breite, int hoehe) {
    vorbereiten(breite, hoehe);
    F_Universum->setGeometry(0, 0, breite, hoehe);
    F_Universum->show();
    QElapsedTimer uhr;
    uhr.start();
    while ((!F_Universum->windowHandle() || !F_Universum->windowHandle()->isExposed() ||
            F_Universum->size() != QSize(breite, hoehe)) &&
           uhr.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return F_Universum->size() == QSize(breite, hoehe);
}

// What the frame timer does next: the changed tiles repainted, here at once.
void ersterFrame() {
    F_Universum->repaint(F_Universum->Flaeche().NimmVeraendert());
}

// A round starts on an idle display: the evaluation window closed long ago, the X server has
// shown every earlier frame. Between two rounds, untimed, the server finishes the last frame's
// copy (a round trip returns only after it), so an iteration does not wait for the one before.
// With `mitKopie` the round trip is timed too: until the server holds the new frame.
template <typename Runde>
void zeitRunde(benchmark::State& state, bool mitKopie, Runde runde,
               const std::function<void()>& vorher = {}) {
    for (auto _ : state) {
        state.PauseTiming();
        if (vorher) {
            vorher();
            ersterFrame();
        }
        QGuiApplication::sync();
        state.ResumeTiming();
        runde();
        ersterFrame();
        if (mitKopie) QGuiApplication::sync();
    }
}

// What a round of many shots leaves: 40 long trails across the battlefield, one in ten of
// them with its 3-pixel head, so that the next clear has much of the window to black out.
void SchuesseDerLetztenRunde() {
    TZeichenflaeche& f = F_Universum->Flaeche();
    const int b = f.Groesse().width(), h = f.Groesse().height();
    std::uint32_t z = 12345;
    const auto zufall = [&](int n) {
        z = z * 1103515245u + 12345u;
        return int((z >> 8) % std::uint32_t(n));
    };
    f.SetzeStiftmodus(TZeichenflaeche::Modus::Kopieren);
    f.SetzeStiftfarbe(Farbe::Spurgrau);
    for (int k = 0; k < 40; ++k) {
        f.SetzeStiftbreite(k % 10 == 0 ? 3 : 1);
        f.moveTo(zufall(b), zufall(h));
        for (int s = 0; s < 4; ++s) f.lineTo(zufall(b), zufall(h));
    }
}

void NeuesSpiel_gezeigt(benchmark::State& state) {
    const int b = int(state.range(0)), h = int(state.range(1)), fall = int(state.range(2));
    if (!zeige(b, h)) {
        state.SkipWithError("the display is smaller than the window");
        return;
    }
    zeitRunde(
        state, fall == 1, [] { F_Universum->NeuesSpiel(); },
        fall == 2 ? std::function<void()>(SchuesseDerLetztenRunde) : nullptr);
    F_Universum->hide();
    const char* was[] = {"after a round without shots", "until the X server holds the frame",
                         "after a round of 40 long trails"};
    state.SetLabel(std::string("shown, first frame, ") + was[fall] +
                   (fall == 1 ? "" : "; target < 5 ms at 3840 x 2160"));
}
BENCHMARK(NeuesSpiel_gezeigt)
    ->ArgNames({"b", "h", "fall"})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 2})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1})
    ->Args({3840, 2160, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The clear and the redraw of a round with eight planets of the largest radius the
// generation gives (4 % of the diagonal and 10 px), spread over the window.
void Runde_schlimmsterFall(benchmark::State& state) {
    const int b = int(state.range(0)), h = int(state.range(1));
    if (!zeige(b, h)) {
        state.SkipWithError("the display is smaller than the window");
        return;
    }
    F_Universum->NeuesSpiel();
    const int radius = int(10 + 0.04 * std::hypot(b, h));
    Planetenanzahl = 8;
    for (int p = 1; p <= 8; ++p)
        Planeten[std::size_t(p)] = TPlanet{b * (0.1 + 0.1 * p), h * (p % 2 ? 0.3 : 0.7),
                                           radius * radius * radius * 0.05, radius, p % 5};
    TZeichenflaeche& f = F_Universum->Flaeche();
    zeitRunde(state, false, [&] {
        f.SetzePinselfarbe(Farbe::Schwarz);
        f.FuelleBisRand(1, 1, Farbe::Fuchsia);
        F_Universum->ZeichnePlanetenNeu();
    });
    F_Universum->hide();
    state.SetLabel("8 planets of radius " + std::to_string(radius) + ", first frame");
}
BENCHMARK(Runde_schlimmsterFall)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
