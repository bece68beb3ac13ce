// The extended format every formula of the report and the charts is
// evaluated in: the x87's 80-bit format (64-bit significand, 15-bit
// exponent), in which the program's digits and pixels are defined. Where
// long double is that format (x86-64) it is long double itself; elsewhere
// (WebAssembly, whose long double is a 128-bit quad) the same format in
// software, rounded as the x87 rounds (stats/esteso80.h).
//
// The helpers below are the few maths functions the arithmetic needs,
// spelled once so that they apply to Esteso whatever type it is.
#pragma once

#include <cfloat>
#include <cmath>

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384

namespace pareggio {

using Esteso = long double;

inline Esteso assoluto(Esteso v) noexcept { return std::fabs(v); }
inline bool finito(Esteso v) noexcept { return std::isfinite(v); }

}  // namespace pareggio

#else

#include "stats/esteso80.h"

namespace pareggio {

using Esteso = Esteso80;

}  // namespace pareggio

#endif
