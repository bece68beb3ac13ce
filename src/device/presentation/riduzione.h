// The picture as an adapter takes it to show: palette indices with the
// colours they show as, at full size or reduced to fit a screen smaller
// than the chart (a small terminal, a small window) so that nothing drawn
// is lost and every text, mark and legend stays legible.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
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

// The frame at 640 x 480, its colours as coloriMostrati gives them.
Immagine immagineDi(const Fotogramma& f);

// Clears the glyph pixels of the texts (set pixels in the text's colour
// inside its cells), for a screen that writes them as characters.
void togliTesti(Immagine& im, std::span<const TestoScritto> testi);

// How much each index matters when blocks are merged: 0 for whatever shows
// as the background, higher for smaller features.
std::array<std::uint8_t, 16> ranghi(const Immagine& im) noexcept;

// The image gathered into a larghezza x altezza grid of indices, row by
// row: source pixel (x, y) falls into the target (colonna[x], riga[y]), and
// each target keeps the source index of the highest rango, 0 when none
// falls into it. colonna has an entry for each column of the image, riga
// for each row, each less than larghezza and altezza.
std::vector<std::uint8_t> raccogli(const Immagine& im, std::span<const std::size_t> colonna,
                                   std::span<const std::size_t> riga, std::size_t larghezza,
                                   std::size_t altezza, const std::array<std::uint8_t, 16>& rango);

// Reduced to larghezza x altezza (no larger than the image). Each pixel
// stands for a block of the original; a drawn pixel anywhere in the block
// wins over the background, and markers win over lines, lines over axes,
// so a one-pixel line or a marker never vanishes.
Immagine riduci(const Immagine& im, int larghezza, int altezza);

// The largest size of the picture's shape within larghezza x altezza,
// never larger than the picture and at least 1 x 1.
std::pair<int, int> dimensioneCheEntra(std::int64_t larghezza, std::int64_t altezza) noexcept;

// The frame as a screen of larghezza x altezza shows it: whole at 640 x 480
// and above. Smaller, its marks (its pixels set one at a time, one call
// after another, in one colour within a 3 x 3 square: a point's marker)
// and its pieces (presentazione.h) are taken out, the rest is reduced as
// riduci does, and each mark and piece is put back over it at its native
// size, its own pixels only, at its reduced place, moved in where it would
// run off the picture: the letters and the legend stay whole and legible,
// every marker a cross, and a line that passes under a text stays whole
// wherever the text leaves it visible. A piece too large for the reduced
// picture is reduced with the rest.
Immagine immagineDaMostrare(const Fotogramma& f, int larghezza, int altezza);

}  // namespace pareggio
