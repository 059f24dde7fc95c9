#include "Grundlagen/Uhr.h"

#include <QDateTime>
#include <atomic>
#include <chrono>
#include <cmath>

namespace Uhr {
namespace {

constexpr double TageBis1970 = 25569.0; // day 0 is 1899-12-30
constexpr std::int64_t OffsetGueltigkeitUs = 10'000'000;

std::atomic<double> testzeit{-1.0};
std::atomic<std::int64_t> offsetUs{0};
std::atomic<std::int64_t> offsetGeprueftUs{0}; // 1970: the first reading refreshes

std::int64_t jetztUtcUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Refreshed every few seconds so a change of daylight saving time is followed.
std::int64_t lokalerOffsetUs(std::int64_t utcUs) {
    if (utcUs - offsetGeprueftUs.load(std::memory_order_relaxed) > OffsetGueltigkeitUs) {
        const auto sekunden = QDateTime::currentDateTime().offsetFromUtc();
        offsetUs.store(std::int64_t{sekunden} * 1'000'000, std::memory_order_relaxed);
        offsetGeprueftUs.store(utcUs, std::memory_order_relaxed);
    }
    return offsetUs.load(std::memory_order_relaxed);
}

} // namespace

double Uhrzeit() {
    if (const double t = testzeit.load(std::memory_order_relaxed); t >= 0.0) return t;
    const auto utc = jetztUtcUs();
    const auto lokal = utc + lokalerOffsetUs(utc);
    const auto takt = lokal / TaktMikrosekunden;
    const auto ms = takt * TaktMikrosekunden / 1000;
    return TageBis1970 + static_cast<double>(ms) / 86'400'000.0;
}

std::int32_t MillisekundeDesTages(double uhrzeit) {
    const double bruchteil = uhrzeit - std::floor(uhrzeit);
    const auto ms = static_cast<std::int64_t>(std::llround(bruchteil * 86'400'000.0));
    return static_cast<std::int32_t>(ms % 86'400'000);
}

void SetzeTestzeit(double uhrzeit) {
    testzeit.store(uhrzeit, std::memory_order_relaxed);
}

} // namespace Uhr

std::int64_t Uhr::SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
