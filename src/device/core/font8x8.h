// The device's built-in 8 x 8 bitmap font: printable ASCII, 32 to 126, and
// the one accented letter the charts' annotations need, "à" as its Latin-1
// byte 0xE0.
#pragma once

#include <array>
#include <cstdint>

#include "device/presentation/presentazione.h"

namespace pareggio {

// A glyph fills the text cell every adapter knows.
inline constexpr int LATO_GLIFO = LATO_CELLA;

// Eight rows, top first; in each row bit 7 is the leftmost pixel.
using Glifo = std::array<std::uint8_t, LATO_GLIFO>;

// The glyph of c; any other byte outside 32-126 has the blank glyph of the space.
inline constexpr unsigned char A_GRAVE = 0xE0;
const Glifo& glifo(unsigned char c) noexcept;

inline bool acceso(const Glifo& g, int riga, int colonna) noexcept {
  return (g[static_cast<std::size_t>(riga)] >> (7 - colonna)) & 1u;
}

}  // namespace pareggio
