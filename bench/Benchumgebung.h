#pragma once
// What every benchmark program needs: the game's application object and its five windows,
// on the offscreen platform unless another one is asked for.
#include "../src/Universum/F_Universum.h"
#include "../src/programm/Fenster.h"
#include "../src/programm/Klang.h"

#include <benchmark/benchmark.h>
#include <functional>

inline int LaufeBenchmarks(int argc, char** argv, const std::function<void()>& vorher = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TAnwendung anwendung(argc, argv);
    Fenster fenster;
    // Figures of the unpaced steps, and no sound; a benchmark sets the pace it measures.
    F_Universum->Verteiler().SetzeFlugtempoSofort(true);
    SetzeTon(false);
    if (vorher) vorher();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
