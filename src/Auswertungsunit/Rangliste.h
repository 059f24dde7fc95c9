#pragma once
// The evaluation's ranking and list lines, apart from the window so they can be checked alone.
#include <QString>
#include <array>
#include <cstdint>

// Totals of slots 1..5 (index 0 unused) to the slot at each place 1..5 (index 0 unused).
// Exchange sort: only a strictly greater total moves a slot forward, and equal totals do not
// keep slot order.
std::array<int, 6> Rangfolge(const std::array<std::int32_t, 6>& gesamtpunkte);

// One line of the list: name padded to 14, round points right-aligned in 4, total in 9; a
// number wider than its field is written whole. A slot without a name is "-".
QString Listenzeile(const QString& name, std::int32_t punkte, std::int32_t gesamtpunkte);
