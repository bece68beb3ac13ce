// Rasterising onto a screen of palette indices, clipped to the screen.
#pragma once

#include <cstdint>
#include <span>

namespace pareggio {

// A screen of larghezza x altezza indices, row-major.
struct Quadro {
  std::span<std::uint8_t> pixel;
  int larghezza, altezza;
};

// The solid one-pixel line from (x1, y1) to (x2, y2), both end points
// included. Its pixels do not depend on the direction it is drawn in: along
// the major axis every step lights one pixel, the minor coordinate rounded to
// the nearest, halves away from the end point with the smaller major
// coordinate. Only the part on the screen is visited, however far the end
// points lie (anywhere in the int16 range).
void tracciaLinea(Quadro q, int x1, int y1, int x2, int y2, std::uint8_t colore) noexcept;

// One pixel, nothing when it is off the screen.
void tracciaPunto(Quadro q, int x, int y, std::uint8_t colore) noexcept;

}  // namespace pareggio
