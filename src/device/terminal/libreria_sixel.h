// libsixel, for the terminal's sixel picture: loaded only when the terminal
// shows sixel (see libreria.h). Its header stays, for the types.
#pragma once

#include <sixel.h>

#include "device/presentation/libreria.h"

namespace pareggio {

// The functions taken from libsixel.so.1, each once.
#define PAREGGIO_FUNZIONI_SIXEL(F, p) \
  F(p, output_new) \
  F(p, output_unref) \
  F(p, output_set_8bit_availability) \
  F(p, dither_new) \
  F(p, dither_unref) \
  F(p, dither_set_palette) \
  F(p, dither_set_pixelformat) \
  F(p, encode)

PAREGGIO_TABELLA(Sixel, sixel, "libsixel.so.1", sixel_, PAREGGIO_FUNZIONI_SIXEL)

}  // namespace pareggio
