#pragma once
// What every benchmark program needs: the game's application object and its five windows,
// on the offscreen platform unless another one is asked for.
#include "Grundlagen/Klang.h"
#include "Hauptprogramm/Fenster.h"
#include "Universum/F_Universum.h"

#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

class TSpielernamen;
class TAuswertung;

// The windows of the game LaufeBenchmarks made, while it runs.
inline TF_Universum* F_Universum = nullptr;
inline TSpielernamen* Spielernamen = nullptr;
inline TAuswertung* Auswertung = nullptr;

// The value below which the share p of the values lies (0: the least, 1: the largest).
inline double Perzentil(std::vector<double> w, double p) {
    if (w.empty()) return NAN;
    std::sort(w.begin(), w.end());
    return w[std::size_t(std::clamp(p * double(w.size() - 1), 0.0, double(w.size() - 1)))];
}

// How late a 16-ms timer comes, re-armed at every firing as a frame timer is: the lateness of
// each firing in milliseconds, from starte() to stoppe().
class TTaktmesser {
public:
    TTaktmesser() {
        m_takt.setTimerType(Qt::PreciseTimer);
        m_takt.setSingleShot(true);
        QObject::connect(&m_takt, &QTimer::timeout, [this] {
            const auto jetzt = std::chrono::steady_clock::now();
            Verspaetung.push_back(
                std::chrono::duration<double, std::milli>(jetzt - m_gestellt).count() - 16.0);
            m_gestellt = jetzt;
            m_takt.start(16);
        });
    }
    void starte() {
        m_gestellt = std::chrono::steady_clock::now();
        m_takt.start(16);
    }
    void stoppe() { m_takt.stop(); }
    std::vector<double> Verspaetung;

private:
    QTimer m_takt;
    std::chrono::steady_clock::time_point m_gestellt;
};

// The figures are those of the unpaced steps, silent, whatever a player's settings say; a
// benchmark sets the pace it measures.
inline void BenchmarkEinstellungen() {
    F_Universum->Verteiler().SetzeFlugtempoSofort(true);
    SetzeTon(false);
}

inline int LaufeBenchmarks(int argc, char** argv, const std::function<void()>& vorher = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TAnwendung anwendung(argc, argv);
    TFenster fenster;
    F_Universum = &fenster.Universum();
    Spielernamen = &fenster.Spielernamen();
    Auswertung = &fenster.Auswertung();
    BenchmarkEinstellungen();
    if (vorher) vorher();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
