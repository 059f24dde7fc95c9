#pragma once
// Every real that becomes a pixel or another whole number is rounded half to even.
#include <cmath>
#include <cstdint>
#include <limits>

// Half to even; values beyond the 64-bit range (and NaN) saturate, so callers can test the
// result against the 32-bit pixel range without overflow.
inline std::int64_t Runden(double x) {
    constexpr double grenze = 9.2233720368547748e18; // 2^63
    if (!(x > -grenze)) return std::numeric_limits<std::int64_t>::min();
    if (x >= grenze) return std::numeric_limits<std::int64_t>::max();
    // Inline instead of a library call, as cheap as a flight step needs it. Below 2^52 the
    // sum with 2^52 keeps no fraction, so the processor's rounding of it, to nearest with
    // ties to even, is the rounding; from 2^52 on every double is a whole number already.
    constexpr double ganz = 4503599627370496.0; // 2^52
    const double betrag = std::fabs(x);
    if (betrag >= ganz) return static_cast<std::int64_t>(x);
    const double gerundet = (betrag + ganz) - ganz;
    return static_cast<std::int64_t>(x < 0 ? -gerundet : gerundet);
}

// For results known to be small (radii, station positions).
inline std::int32_t Runden32(double x) {
    return static_cast<std::int32_t>(Runden(x));
}
