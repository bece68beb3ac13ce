// A 640 x 480 screen of 16-colour palette indices as a 4-bit palette PNG.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device/presentation/presentazione.h"

namespace pareggio {

// The PNG's indices are the screen's; `mappa` gives each index's colour.
// Nothing when libpng fails (it reports nothing more useful than that).
std::optional<std::vector<std::uint8_t>> codificaPngTavolozza(
    std::span<const std::uint8_t> indici, int larghezza, int altezza,
    const std::array<Rgb, 16>& mappa);

}  // namespace pareggio
