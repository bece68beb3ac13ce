// libsixel, for the terminal's sixel picture: loaded only when the terminal
// shows sixel (see libreria.h). Its header stays, for the types.
#pragma once

#include <sixel.h>

#include "device/presentation/libreria.h"

namespace pareggio {

// Each member is the function sixel_<member>.
struct Sixel {
  Libreria libreria{"libsixel.so.1"};
  decltype(&sixel_output_new) output_new = nullptr;
  decltype(&sixel_output_unref) output_unref = nullptr;
  decltype(&sixel_output_set_8bit_availability) output_set_8bit_availability = nullptr;
  decltype(&sixel_dither_new) dither_new = nullptr;
  decltype(&sixel_dither_unref) dither_unref = nullptr;
  decltype(&sixel_dither_set_palette) dither_set_palette = nullptr;
  decltype(&sixel_dither_set_pixelformat) dither_set_pixelformat = nullptr;
  decltype(&sixel_encode) encode = nullptr;
};

// Loaded on the first call; nullptr when libsixel.so.1 or one of its
// functions is not there. The same table for the rest of the process.
const Sixel* sixel();

}  // namespace pareggio
