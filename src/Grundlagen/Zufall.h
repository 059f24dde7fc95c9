#pragma once
// The one process-wide random generator. Its exact sequence matters: the star field and the
// registration's starting values are the same in every run.
#include <cstdint>

extern std::uint32_t Zufallskeim;

// Whole number in 0..n-1, n >= 1.
std::int32_t Zufallszahl(std::int32_t n);
// Real in [0, 1).
double Zufallswert();
// Seeds from the local time of day to the millisecond; draws nothing.
void ZufallskeimAusUhrzeit();
// The seed the time of day hh:mm:ss.zzz gives.
std::uint32_t KeimAusTageszeit(int stunde, int minute, int sekunde, int millisekunde);
