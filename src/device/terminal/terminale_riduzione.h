// The picture as the terminal encoders take it: palette indices with the
// colours they show as, at full size or reduced so that nothing drawn is
// lost.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "device/presentation/presentazione.h"

namespace pareggio {

struct Immagine {
  int larghezza = 0, altezza = 0;
  std::vector<std::uint8_t> indici;  // row-major, each 0-15
  Tavolozza colori{};                // what each index shows as

  std::uint8_t at(int x, int y) const noexcept {
    return indici[static_cast<std::size_t>(y) * static_cast<std::size_t>(larghezza) +
                  static_cast<std::size_t>(x)];
  }
};

// The frame at 640 x 480; index 0 shows as the background colour.
Immagine immagineDi(const Fotogramma& f);

// Clears the glyph pixels of the texts (set pixels in the text's colour
// inside its 8 x 8 cells), for a screen that writes them as characters.
void togliTesti(Immagine& im, std::span<const TestoScritto> testi);

// How much each index matters when blocks are merged: 0 for whatever shows
// as the background, higher for smaller features.
std::array<std::uint8_t, 16> ranghi(const Immagine& im) noexcept;

// Reduced to larghezza x altezza (no larger than the image). Each pixel
// stands for a block of the original; a drawn pixel anywhere in the block
// wins over the background, and markers win over lines, lines over axes,
// so a one-pixel line or a marker never vanishes.
Immagine riduci(const Immagine& im, int larghezza, int altezza);

// The frame as a pixel terminal shows it in larghezza x altezza: whole at
// 640 x 480; smaller, reduced as riduci does, with its texts taken out
// first and put back after, glyph by glyph at their native 8 x 8 size, each
// at its reduced place over a clear box, so that letters stay whole and
// legible however small the rest becomes.
Immagine immagineDaMostrare(const Fotogramma& f, int larghezza, int altezza);

}  // namespace pareggio
