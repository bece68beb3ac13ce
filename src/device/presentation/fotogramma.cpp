#include "device/presentation/presentazione.h"

namespace pareggio {

Rgb Fotogramma::rgb(int x, int y) const noexcept {
  const Tavolozza& t = *tavolozza;
  // Off the picture there is only background.
  if (x < 0 || y < 0 || x >= LARGHEZZA || y >= ALTEZZA) return t[sfondo & 0x0F];
  const std::size_t i = static_cast<std::size_t>(y) * LARGHEZZA + static_cast<std::size_t>(x);
  if (i >= pixel.size()) return t[sfondo & 0x0F];
  const std::uint8_t indice = pixel[i] & 0x0F;
  return t[indice == 0 ? (sfondo & 0x0F) : indice];
}

}  // namespace pareggio
