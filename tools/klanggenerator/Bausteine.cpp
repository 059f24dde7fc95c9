/*
 * Sound building blocks: noise, a filter and envelopes that a generator calls once per sample,
 * then finishing and WAV output for the whole buffer. The noise source and the filter carry state
 * from call to call, so samples must be computed in order.
 */
#include "Bausteine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

// The state must never be zero, since shifts and xors would keep it there; the constructor
// replaces a zero seed with 1.
float TRauschen::operator()() {
    // xorshift32
    m_zustand ^= m_zustand << 13;
    m_zustand ^= m_zustand >> 17;
    m_zustand ^= m_zustand << 5;
    return float(m_zustand) / 2147483648.0f - 1.0f;
}

// Advances by one sample; read the outputs afterwards. The low pass uses the old band value, the
// band pass the new low one, so the order matters. Cutoffs above 1837.5 Hz are held there.
void TZustandsfilter::Schritt(float eingang, double grenzfrequenz) {
    // Stable while f stays well below 1: cutoffs up to about a sixth of the rate.
    const double f =
        2 * std::sin(std::numbers::pi * std::min(grenzfrequenz, Abtastrate / 6.0) / Abtastrate);
    m_tief += float(f) * m_band;
    const float hoch = eingang - m_tief - float(m_daempfung) * m_band;
    m_band += float(f) * hoch;
}

// A zero anstieg skips the rise and starts at 1; abfall must not be zero.
double Huellkurve(double t, double anstieg, double abfall) {
    if (t < 0) return 0;
    // A raised-cosine rise: a straight ramp's corner clicks.
    if (t < anstieg) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / anstieg);
    return std::exp(-6.9 * (t - anstieg) / abfall); // e^-6.9 is -60 dB
}

// Equal times give equal ratios: halfway from 250 to 1000 lies 500. Both frequencies must be
// positive; after dauer the result stays at f1.
double Sweep(double t, double dauer, double f0, double f1) {
    return f0 * std::pow(f1 / f0, std::clamp(t / dauer, 0.0, 1.0));
}

// Scaling comes last because the filter and the fade both change the peak.
void Abschliessen(Klang& k, float spitze) {
    if (k.empty()) return;
    // A first-order high pass at about 20 Hz takes out any offset.
    const float a = 1 - 2 * float(std::numbers::pi) * 20 / Abtastrate;
    float vorher = 0, aus = 0;
    for (float& s : k) {
        aus = a * (aus + s - vorher);
        vorher = s;
        s = aus;
    }
    // 110 samples at this rate, or the whole sound if shorter; the final sample becomes exactly 0.
    const std::size_t ausblenden = std::min(k.size(), Abtastwerte(0.01));
    for (std::size_t i = 0; i < ausblenden; ++i)
        k[k.size() - 1 - i] *= float(i) / float(ausblenden);
    float max = 0;
    for (float s : k) max = std::max(max, std::abs(s));
    // Silence has no peak to divide by and stays as it is.
    if (max > 0)
        for (float& s : k) s *= spitze / max;
}

namespace {
// Writes the low byte first whatever the host's byte order, as WAV requires.
void schreibe16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void schreibe32(std::FILE* f, std::uint32_t v) {
    schreibe16(f, std::uint16_t(v));
    schreibe16(f, std::uint16_t(v >> 16));
}
} // namespace

bool SchreibeWav(const std::string& datei, const Klang& k) {
    std::FILE* f = std::fopen(datei.c_str(), "wb");
    if (!f) return false;
    const auto daten = std::uint32_t(k.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The 44-byte header less its first 8 bytes, plus the data: 0.8 s is 8820 samples, so 17640 +
    // 36 = 17676.
    schreibe32(f, 36 + daten);
    std::fwrite("WAVEfmt ", 1, 8, f);
    schreibe32(f, 16);
    schreibe16(f, 1); // PCM
    schreibe16(f, 1); // mono
    schreibe32(f, Abtastrate);
    schreibe32(f, Abtastrate * 2);
    schreibe16(f, 2);
    schreibe16(f, 16);
    std::fwrite("data", 1, 4, f);
    schreibe32(f, daten);
    for (float s : k) {
        // Clamped before scaling, so the cast to 16 bits cannot wrap around.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767);
        schreibe16(f, std::uint16_t(std::int16_t(v)));
    }
    return std::fclose(f) == 0;
}
