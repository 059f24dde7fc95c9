#include "Grundlagen/Klangmischer.h"

#include <algorithm>
#include <cmath>

namespace {
// After a peak the limiter's gain returns to 1 with a time constant of about 50 ms at
// 11 025 Hz; slower would duck the next sound, faster would be heard as distortion.
constexpr float Erholung = 0.0018f;
} // namespace

void TKlangmischer::Starte(const TKlangwerte* werte, int art) {
    if (!werte || werte->empty()) return;
    const TStimme neu{werte, 0, art, m_gestartet++};
    auto aelteste = m_stimmen.end();
    int gleiche = 0;
    for (auto i = m_stimmen.begin(); i != m_stimmen.end(); ++i)
        if (i->art == art) {
            ++gleiche;
            if (aelteste == m_stimmen.end() || i->beginn < aelteste->beginn) aelteste = i;
        }
    if (gleiche >= Stimmen)
        *aelteste = neu;
    else
        m_stimmen.push_back(neu);
}

void TKlangmischer::Mische(std::span<qint16> block) {
    for (qint16& aus : block) {
        float summe = 0;
        for (TStimme& s : m_stimmen)
            if (s.stelle < s.werte->size()) summe += float((*s.werte)[s.stelle++]);
        // Instant attack: the gain drops at once to what keeps this sample under the ceiling.
        if (std::abs(summe) * m_verstaerkung > Grenze) m_verstaerkung = Grenze / std::abs(summe);
        aus = qint16(std::clamp(std::lround(summe * m_verstaerkung), -32768L, 32767L));
        m_verstaerkung += (1 - m_verstaerkung) * Erholung;
    }
    std::erase_if(m_stimmen, [](const TStimme& s) { return s.stelle >= s.werte->size(); });
}
