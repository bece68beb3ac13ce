// chafa, for the terminal's symbols: loaded only when the terminal shows
// symbols (see libreria.h). Its headers stay, for the types.
#pragma once

#include <chafa.h>

#include "device/presentation/libreria.h"

namespace pareggio {

// The functions taken from libchafa.so.0, each once.
#define PAREGGIO_FUNZIONI_CHAFA(F, p) \
  F(p, set_n_threads) \
  F(p, symbol_map_new) \
  F(p, symbol_map_add_by_tags) \
  F(p, symbol_map_unref) \
  F(p, canvas_config_new) \
  F(p, canvas_config_set_geometry) \
  F(p, canvas_config_set_canvas_mode) \
  F(p, canvas_config_set_symbol_map) \
  F(p, canvas_config_set_dither_mode) \
  F(p, canvas_config_set_preprocessing_enabled) \
  F(p, canvas_config_set_work_factor) \
  F(p, canvas_config_unref) \
  F(p, canvas_new) \
  F(p, canvas_draw_all_pixels) \
  F(p, canvas_get_char_at) \
  F(p, canvas_get_raw_colors_at) \
  F(p, canvas_unref)

PAREGGIO_TABELLA(Chafa, chafa, "libchafa.so.0", chafa_, PAREGGIO_FUNZIONI_CHAFA)

}  // namespace pareggio
