#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tintwell {

// Colour code rounds to nearest with ties to even (2.5 -> 2, 127.5 -> 128); std::nearbyint
// does that under the default rounding mode, std::round does not.
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

// The one road from a floating value to an integer: ties to even, clamped to the int32 range,
// and NaN or infinity give 0 so that no conversion is undefined.
inline std::int32_t RoundToInt(double x) {
  if (!std::isfinite(x)) return 0;
  const double r = RoundHalfEven(x);
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

inline bool AllFinite(double a, double b, double c) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// A result stored in a byte keeps only its low 8 bits.
inline std::uint8_t LowByte(std::int64_t x) { return static_cast<std::uint8_t>(x & 0xFF); }

}  // namespace tintwell
