// Pixel coordinates are int16: conversions into that range that can never
// be undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace pareggio {

// Truncated toward zero; beyond the int16 range it saturates at the range's
// end, and a NaN goes to the far left, off any screen.
inline std::int16_t troncaInt16(long double v) noexcept {
  constexpr long double basso = std::numeric_limits<std::int16_t>::min();
  constexpr long double alto = std::numeric_limits<std::int16_t>::max();
  const long double t = std::trunc(v);
  if (!(t >= basso)) return std::numeric_limits<std::int16_t>::min();
  if (t > alto) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(t);
}

// True when the value truncates to an int16 without saturating.
inline bool entraInt16(long double v) noexcept {
  const long double t = std::trunc(v);
  return t >= std::numeric_limits<std::int16_t>::min() &&
         t <= std::numeric_limits<std::int16_t>::max();
}

// An offset pixel coordinate, or nothing when it leaves the int16 range (and
// with it every screen).
inline std::optional<std::int16_t> spostaInt16(std::int16_t v, int d) noexcept {
  const int r = v + d;
  if (!std::in_range<std::int16_t>(r)) return std::nullopt;
  return static_cast<std::int16_t>(r);
}

}  // namespace pareggio
