#pragma once
// Clock reading: local date and time in days (the time of day is the fraction), to the
// millisecond. It advances in whole ticks, like the desktop clock the game was designed on;
// debris moves one step per tick, so the tick sets its pace.
#include <cstdint>
#include <functional>

namespace Uhr {

// 64 ticks per second.
inline constexpr std::int64_t TaktMikrosekunden = 15625;

// Cheap enough to be read on every flight step: no time-zone work on the hot path.
double Uhrzeit();

// Milliseconds since local midnight of a reading.
std::int32_t MillisekundeDesTages(double uhrzeit);

// Tests pin the clock; a negative value returns to the real clock.
void SetzeTestzeit(double uhrzeit);

// A clock of milliseconds for waits and pauses, which tests can hand in instead of the
// default, the steady clock.
using TMsUhr = std::function<std::int64_t()>;
std::int64_t SteadyMs();

} // namespace Uhr
