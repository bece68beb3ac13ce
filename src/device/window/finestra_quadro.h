// Where the picture (the 640 x 480 chart, or the chart reduced for a window
// smaller than it) lies in a window of any size, and the picture composed
// into the window's 32-bit pixels: integer scale, nearest neighbour,
// centred, the rest border. Kept apart from SDL so that it can be checked
// pixel by pixel without a display.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "device/presentation/presentazione.h"

namespace pareggio {

struct Posa {
  int x, y;   // top-left of the picture in the window (negative: cut off)
  int scala;  // each picture pixel is scala x scala window pixels
};

// The largest whole factor at which a picture of lp x hp fits in w x h; at
// least 1, so a screen smaller than the picture still shows it unscaled.
int scalaMassima(int w, int h, int lp = LARGHEZZA, int hp = ALTEZZA) noexcept;

// The picture at the largest factor that fits, centred.
Posa colloca(int w, int h, int lp = LARGHEZZA, int hp = ALTEZZA) noexcept;

// Writes the window's w x h pixels (rows `passo` pixels apart) from the
// palette indices of a picture of lp x hp: index i shows as colori[i],
// outside the picture `bordo`. Rows and pixels beyond dest are never
// touched.
void componi(std::span<const std::uint8_t> pixel, const std::array<std::uint32_t, 16>& colori,
             std::uint32_t bordo, std::span<std::uint32_t> dest, int w, int h, int passo,
             int lp = LARGHEZZA, int hp = ALTEZZA) noexcept;

}  // namespace pareggio
