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
    // nearbyint follows the default rounding mode, which is to nearest with ties to even.
    return static_cast<std::int64_t>(std::nearbyint(x));
}

// For results known to be small (radii, station positions).
inline std::int32_t Runden32(double x) {
    return static_cast<std::int32_t>(Runden(x));
}
