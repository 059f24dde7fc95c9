#pragma once
// Mixes the sounds that play at once into one stream. Each sound has at most Stimmen voices;
// a limiter keeps any sum below full scale, so overlapping sounds never clip.
#include <QtGlobal>
#include <cstdint>
#include <span>
#include <vector>

using TKlangwerte = std::vector<qint16>;

class TKlangmischer {
public:
    // Voices per sound: a sound that starts again while it plays does not cut itself off; a
    // fourth start takes the voice that started longest ago.
    static constexpr int Stimmen = 3;
    // The limiter's ceiling, -1 dBFS.
    static constexpr float Grenze = 0.89f * 32767;

    // Starts `werte` (sound number `art`) at the next sample; the values must outlive the voice.
    void Starte(const TKlangwerte* werte, int art);
    bool Still() const { return m_stimmen.empty(); }
    // Fills the block with the next samples of all voices (silence where none plays) and
    // drops the voices that have ended.
    void Mische(std::span<qint16> block);
    void Verstumme() { m_stimmen.clear(); }

private:
    struct TStimme {
        const TKlangwerte* werte;
        std::size_t stelle;
        int art;
        std::uint64_t beginn;
    };
    std::vector<TStimme> m_stimmen;
    std::uint64_t m_gestartet = 0;
    float m_verstaerkung = 1;
};
