// The extended format every formula of the report and the charts is
// evaluated in: the x87's 80-bit format (64-bit significand, 15-bit
// exponent), in which the program's digits and pixels are defined. On
// x86-64 that is long double itself.
//
// The helpers below are the few maths functions the arithmetic needs,
// spelled once so that they apply to Esteso whatever type it is.
#pragma once

#include <cmath>

namespace pareggio {

using Esteso = long double;

inline Esteso assoluto(Esteso v) noexcept { return std::fabs(v); }
inline bool finito(Esteso v) noexcept { return std::isfinite(v); }

}  // namespace pareggio
