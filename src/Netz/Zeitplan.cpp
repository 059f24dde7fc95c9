#include "Netz/Zeitplan.h"

#include <algorithm>

std::optional<std::int64_t> Gastgeberzeit(const TNachricht& n) {
    if (const auto* a = std::get_if<TAbschuss>(&n)) return a->uhr;
    if (const auto* f = std::get_if<TStationsfall>(&n)) return f->uhr;
    if (const auto* e = std::get_if<TFlugende>(&n)) return e->uhr;
    return std::nullopt;
}

void TZeitplan::Reihe(TNachricht n, std::int64_t jetzt) {
    std::int64_t faellig = jetzt;
    if (const std::optional<std::int64_t> uhr = Gastgeberzeit(n)) faellig = Anzeigezeit(*uhr);
    // Late, it is due on arrival; in any case not before those that came before it, since
    // the plan hands messages out from its front only.
    faellig = std::max(faellig, jetzt);
    m_plan.push_back({faellig, std::move(n)});
}

std::vector<TNachricht> TZeitplan::Faellige(std::int64_t jetzt) {
    std::vector<TNachricht> faellige;
    while (!m_plan.empty() && m_plan.front().faellig <= jetzt) {
        faellige.push_back(std::move(m_plan.front().nachricht));
        m_plan.pop_front();
    }
    return faellige;
}

std::optional<std::int64_t> TZeitplan::NaechsteFaelligkeit() const {
    if (m_plan.empty()) return std::nullopt;
    return m_plan.front().faellig;
}
