// The run state of one break-even analysis and the point record.
#pragma once

#include <cstdint>
#include <vector>

#include "stats/punto.h"

namespace pareggio {

// The driver owns it for the whole run; the chart phase only reads it.
struct StatoRun {
  std::vector<punto> dati;  // in entry order; grows up to MAX_DATI
  std::int16_t numDati = 0;
  std::int16_t ancora = 1;
  float mediax = 0;   // Σx (a sum, not a mean)
  float mediay = 0;   // Σy
  float mediaqx = 0;  // Σx·x
  float prodxy = 0;   // Σx·y
  float varx = 0;
  float covarxy = 0;
  std::int16_t prezzo = 0;
  float xEq = 0;
  float yEq = 0;
  std::int16_t gdriver = 0;  // 0: auto-detect
  std::int16_t gmode = 0;
  std::int16_t errorcode = 0;
};

// The point count is an int16.
inline constexpr std::int16_t MAX_DATI = 32767;

}  // namespace pareggio
