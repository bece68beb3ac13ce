// Pixel coordinates are int16: conversions into that range that can never
// be undefined behaviour.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "stats/esteso.h"

namespace pareggio {

// Truncated toward zero; beyond the int16 range it saturates at the range's
// end, and a NaN goes to the far left, off any screen.
//
// Without the processor's control word: a plain conversion of an extended
// value changes the x87 rounding mode twice, and those changes wait for
// everything in flight, which made each mapped point cost several times
// its arithmetic. Here the value is rounded to the nearest double, which
// may reach the next integer away from zero but never pass it (integers of
// this size are doubles, and rounding keeps order), truncated by SSE2, and
// moved back by one where it did reach it, as the exact comparison in
// extended precision tells.
inline std::int16_t troncaInt16(Esteso v) noexcept {
  // trunc(v) >= -32768 exactly when v > -32769, trunc(v) <= 32767 exactly
  // when v < 32768; a NaN fails both tests.
  if (!(v > -32769.0)) return std::numeric_limits<std::int16_t>::min();
  if (!(v < 32768.0)) return std::numeric_limits<std::int16_t>::max();
  int t = static_cast<int>(static_cast<double>(v));
  if (v >= 0) {
    if (static_cast<Esteso>(t) > v) --t;
  } else if (static_cast<Esteso>(t) < v) {
    ++t;
  }
  return static_cast<std::int16_t>(t);
}

// True when the value truncates to an int16 without saturating.
inline bool entraInt16(Esteso v) noexcept { return v > -32769.0 && v < 32768.0; }

// An offset pixel coordinate, or nothing when it leaves the int16 range (and
// with it every screen).
inline std::optional<std::int16_t> spostaInt16(std::int16_t v, int d) noexcept {
  const int r = v + d;
  if (!std::in_range<std::int16_t>(r)) return std::nullopt;
  return static_cast<std::int16_t>(r);
}

}  // namespace pareggio
