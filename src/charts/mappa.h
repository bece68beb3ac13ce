// World coordinates to pixels: the plot extent fills the screen inside a
// 25-pixel margin.
#pragma once

#include <cstdint>

#include "stats/esteso.h"

namespace pareggio {

// The screen extent: the largest column and row, set once when the device
// opens.
extern std::int16_t scrW;
extern std::int16_t scrH;

// The mapped position before truncation, in the extended format.
Esteso xMappato(float x) noexcept;
Esteso yMappato(float y) noexcept;

// Truncated toward zero; a value beyond the int16 range (far off any
// screen) saturates at the range's end, so it stays off the screen.
std::int16_t xToScreen(float x) noexcept;
std::int16_t yToScreen(float y) noexcept;

// The world x that a screen column maps back to: the inverse of xMappato,
// for layers drawn column by column.
double xDallaColonna(int colonna) noexcept;

}  // namespace pareggio
