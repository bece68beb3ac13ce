// A screen of 16-colour palette indices as a 4-bit palette PNG file.
//
// Contract: codifica() makes the whole file from larghezza x altezza
// indices (row by row; only the low four bits count): signature, IHDR
// (4-bit, palette, not interlaced), PLTE of 16 colours, one IDAT, IEND. The
// image data are, per row, the filter byte 0 (none) and two pixels a byte,
// the left one in the high half, an odd last pixel paired with index 0.
// Nothing when the sizes disagree or the file would be too large for the
// format. One encoder serves any number of pictures, one at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "device/presentation/presentazione.h"

namespace pareggio {

class CodificatorePng {
 public:
  // The PNG's indices are the screen's; `mappa` gives each index's colour.
  std::optional<std::string> codifica(std::span<const std::uint8_t> indici, int larghezza,
                                      int altezza, const std::array<Rgb, 16>& mappa);
  // The picture as a person sees it: the screen's indices, index 0 showing
  // the background colour.
  std::optional<std::string> codifica(const Fotogramma& f);

 private:
  // A band of packed rows after the row above it, and room for its
  // compressed form, kept from one picture to the next. Never zeroed: the
  // packing writes every byte that is read, and of the room only what the
  // compressor writes is read.
  std::unique_ptr<std::uint8_t[]> banda_, compresso_;
  std::size_t byteBanda_ = 0, byteCompresso_ = 0;
};

}  // namespace pareggio
