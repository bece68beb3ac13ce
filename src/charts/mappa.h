// World coordinates to pixels: the plot extent fills the screen inside a
// margin of MARGINE pixels.
#pragma once

#include <cstdint>

#include "stats/esteso.h"

namespace pareggio {

inline constexpr int MARGINE = 25;

// The screen extent: the largest column and row, set once when the device
// opens.
extern std::int16_t scrW;
extern std::int16_t scrH;

// The mapped position before truncation, in the extended format. A point's
// float coordinate converts exactly; a round value of the scale that lies
// between floats is mapped where it is.
Esteso xMappato(Esteso x) noexcept;
Esteso yMappato(Esteso y) noexcept;

// Truncated toward zero; a value beyond the int16 range (far off any
// screen) saturates at the range's end, so it stays off the screen.
std::int16_t xToScreen(float x) noexcept;
std::int16_t yToScreen(float y) noexcept;

// The world x that a screen column maps back to: the inverse of xMappato,
// for layers drawn column by column.
double xDallaColonna(int colonna) noexcept;

}  // namespace pareggio
