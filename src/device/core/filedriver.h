// The driver file: the mode and the palette of the adapter's screen, as
// data only (it is never loaded as code). Layout, all numbers little-endian:
//   0  8 bytes  magic "PGDRV\r\n\x1a" (a text-mode copy or a cut breaks it)
//   8  u16      format version, 1
//  10  u16      width in pixels, 640
//  12  u16      height in pixels, 480
//  14  u16      colours, 16
//  16  48 bytes palette: 16 x (red, green, blue)
//  64  u32      CRC-32 of bytes 0-63
//  68           end: nothing may follow
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/presentation/presentazione.h"

namespace pareggio {

inline constexpr std::size_t DIMENSIONE_DRIVER = 68;
inline constexpr std::uint16_t VERSIONE_DRIVER = 1;

struct Driver {
  std::uint16_t larghezza = 0, altezza = 0, colori = 0;
  Tavolozza tavolozza{};
  friend bool operator==(const Driver&, const Driver&) = default;
};

// The bytes of a driver file for d.
std::vector<std::uint8_t> codificaDriver(const Driver& d);
// The driver in the bytes, or nothing when they are not a complete, intact
// file of the current version for a 640 x 480 x 16 screen.
std::optional<Driver> decodificaDriver(std::span<const std::uint8_t> byte);

// Loads and validates the file: grOk with *d filled, grFileNotFound,
// grInvalidDriver or grIOerror (the codes of grafica.h). Reads at most one
// byte more than a valid file holds, whatever the file's size.
std::int16_t caricaDriver(const std::string& percorso, Driver* d);

// Writes the file; false with errno set on failure.
bool scriviDriver(const std::string& percorso, const Driver& d);

}  // namespace pareggio
