#pragma once
// When a joiner shows what the host announced: a fixed delay after the moment the host's clock
// gives for it, so that ordinary latency never shows a step before the host's word on it has
// arrived, and always in the order of arrival, so a turn never passes before the shot that
// passed it is seen.
#include "Netz/Nachrichten.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// The delay behind the host's clock, in microseconds: a round trip on a slow line with a lost
// packet sent again.
inline constexpr std::int64_t Anzeigeverzug = 300'000;

// The host's clock reading a message carries, if any.
std::optional<std::int64_t> Gastgeberzeit(const TNachricht& n);

class TZeitplan {
public:
    explicit TZeitplan(std::int64_t verzug = Anzeigeverzug) : m_verzug(verzug) {}
    // The host's clock minus this PC's, in microseconds; applies to messages queued after it.
    void SetzeVersatz(std::int64_t versatz) { m_versatz = versatz; }
    // n arrived at jetzt (this PC's clock): due at its host time moved onto this clock and
    // delayed, or at once if it carries none; never before the message queued before it.
    void Reihe(TNachricht n, std::int64_t jetzt);
    // When a moment of the host's clock is shown here, on this PC's clock.
    std::int64_t Anzeigezeit(std::int64_t gastgeberzeit) const {
        return gastgeberzeit - m_versatz + m_verzug;
    }
    // The messages due at jetzt, in the order they arrived; they leave the plan.
    std::vector<TNachricht> Faellige(std::int64_t jetzt);
    // When the next message falls due, on this PC's clock (the first in the plan: none
    // leaves before those that came before it); none when the plan is empty.
    std::optional<std::int64_t> NaechsteFaelligkeit() const;
    bool Leer() const { return m_plan.empty(); }

private:
    struct TEintrag {
        std::int64_t faellig;
        TNachricht nachricht;
    };
    std::int64_t m_verzug;
    std::int64_t m_versatz = 0;
    std::deque<TEintrag> m_plan;
};
