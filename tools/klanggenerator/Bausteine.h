#pragma once
// Building blocks of the sound generator: a seeded noise source, filters whose cutoff may
// change from sample to sample, envelopes, and the WAV writer. Mono, one float per sample.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int Abtastrate = 11025; // Hz; the effects need nothing above 5 kHz

using Klang = std::vector<float>;

// Samples for a length in seconds.
inline std::size_t Abtastwerte(double sekunden) {
    return std::size_t(sekunden * Abtastrate + 0.5);
}

// White noise in [-1, 1); the same sequence for the same seed on every machine.
class TRauschen {
public:
    explicit TRauschen(std::uint32_t keim) : m_zustand(keim ? keim : 1) {}
    float operator()();

private:
    std::uint32_t m_zustand;
};

// Chamberlin state-variable filter: low pass and band pass at once, cutoff in Hz per sample.
class TZustandsfilter {
public:
    explicit TZustandsfilter(double guete) : m_daempfung(1 / guete) {}
    void Schritt(float eingang, double grenzfrequenz);
    float Tiefpass() const { return m_tief; }
    float Bandpass() const { return m_band; }

private:
    double m_daempfung;
    float m_tief = 0, m_band = 0;
};

// Attack of `anstieg` seconds, then an exponential fall to -60 dB over `abfall` seconds.
double Huellkurve(double t, double anstieg, double abfall);

// Exponential sweep from f0 to f1 over `dauer` seconds; the frequency at time t.
double Sweep(double t, double dauer, double f0, double f1);

// Removes any offset, fades the last milliseconds to zero and scales the peak to `spitze`
// (below 1: no sample reaches full scale).
void Abschliessen(Klang& k, float spitze);

// 16-bit PCM, mono, at Abtastrate. False if the file cannot be written.
bool SchreibeWav(const std::string& datei, const Klang& k);
