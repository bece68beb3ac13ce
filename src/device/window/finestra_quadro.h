// Where the 640 x 480 picture lies in a window of any size, and the picture
// composed into the window's 32-bit pixels: integer scale, nearest
// neighbour, centred, the rest border. Kept apart from SDL so that it can be
// checked pixel by pixel without a display.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pareggio {

struct Posa {
  int x, y;   // top-left of the picture in the window (negative: cut off)
  int scala;  // each picture pixel is scala x scala window pixels
};

// The largest whole factor at which the picture fits in w x h; at least 1,
// so a screen smaller than the picture still shows it unscaled.
int scalaMassima(int w, int h) noexcept;

// The picture at the largest factor that fits, centred.
Posa colloca(int w, int h) noexcept;

// Writes the window's w x h pixels (rows `passo` pixels apart) from the
// picture's palette indices: index i shows as colori[i], outside the
// picture `bordo`. Rows and pixels beyond dest are never touched.
void componi(std::span<const std::uint8_t> pixel,
             const std::array<std::uint32_t, 16>& colori, std::uint32_t bordo,
             std::span<std::uint32_t> dest, int w, int h, int passo) noexcept;

}  // namespace pareggio
