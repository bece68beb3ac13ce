// A screen of 16-colour palette indices as a 4-bit palette PNG file.
//
// Contract: codifica() makes the whole file from larghezza x altezza
// indices (row by row; only the low four bits count): signature, IHDR
// (4-bit, palette, not interlaced), PLTE of 16 colours, one IDAT, IEND. The
// image data are, per row, the filter byte 0 (none) and two pixels a byte,
// the left one in the high half, an odd last pixel paired with index 0.
// Nothing when the sizes disagree or zlib fails. One encoder serves any
// number of pictures, one at a time.
#pragma once

#include <zlib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/presentation/presentazione.h"

namespace pareggio {

class CodificatorePng {
 public:
  CodificatorePng() = default;
  ~CodificatorePng();
  CodificatorePng(const CodificatorePng&) = delete;
  CodificatorePng& operator=(const CodificatorePng&) = delete;

  // The PNG's indices are the screen's; `mappa` gives each index's colour.
  std::optional<std::string> codifica(std::span<const std::uint8_t> indici, int larghezza,
                                      int altezza, const std::array<Rgb, 16>& mappa);

 private:
  // zlib's stream and a few packed rows before compression, kept from one
  // picture to the next: set up and touched once, their pages fault in once.
  z_stream z_{};
  bool aperto_ = false;
  std::vector<std::uint8_t> righe_;
};

}  // namespace pareggio
