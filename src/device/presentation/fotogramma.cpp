/*
 * Turns palette indices into the colours a person sees, the whole table and single pixels alike
 * going through indiceMostrato so that they agree.
 */
#include "device/presentation/presentazione.h"

namespace pareggio {

Tavolozza coloriMostrati(const Tavolozza& t, std::uint8_t sfondo) noexcept {
  Tavolozza c{};
  // With sfondo 1, entry 0 takes t[1]; entries 1 to 15 keep their own colours.
  for (std::size_t i = 0; i < c.size(); ++i)
    c[i] = t[indiceMostrato(static_cast<std::uint8_t>(i), sfondo)];
  return c;
}

Tavolozza Fotogramma::colori() const noexcept { return coloriMostrati(*tavolozza, sfondo); }

Rgb Fotogramma::rgb(int x, int y) const noexcept {
  // Off the picture there is only background.
  std::uint8_t indice = 0;
  if (x >= 0 && y >= 0 && x < LARGHEZZA && y < ALTEZZA) {
    const std::size_t i = static_cast<std::size_t>(y) * LARGHEZZA + static_cast<std::size_t>(x);
    // Pixels beyond the end of a short span also show as background.
    if (i < pixel.size()) indice = pixel[i];
  }
  return (*tavolozza)[indiceMostrato(indice, sfondo)];
}

}  // namespace pareggio
