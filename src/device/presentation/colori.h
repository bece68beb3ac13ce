// The 16 colours of the palette by their standard names: the index each
// name has in every 16-colour palette, whatever shades the driver file
// gives them (vga16.h lists the standard shades in this order).
#pragma once

#include <cstdint>

namespace pareggio {

inline constexpr std::int16_t NERO = 0;
inline constexpr std::int16_t BLU = 1;
inline constexpr std::int16_t VERDE = 2;
inline constexpr std::int16_t CIANO = 3;
inline constexpr std::int16_t ROSSO = 4;
inline constexpr std::int16_t MAGENTA = 5;
inline constexpr std::int16_t MARRONE = 6;
inline constexpr std::int16_t GRIGIO_CHIARO = 7;
inline constexpr std::int16_t GRIGIO_SCURO = 8;
inline constexpr std::int16_t BLU_CHIARO = 9;
inline constexpr std::int16_t VERDE_CHIARO = 10;
inline constexpr std::int16_t CIANO_CHIARO = 11;
inline constexpr std::int16_t ROSSO_CHIARO = 12;
inline constexpr std::int16_t MAGENTA_CHIARO = 13;
inline constexpr std::int16_t GIALLO = 14;
inline constexpr std::int16_t BIANCO = 15;

}  // namespace pareggio
