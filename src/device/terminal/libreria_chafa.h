// chafa, for the terminal's symbols: loaded only when the terminal shows
// symbols (see libreria.h). Its headers stay, for the types.
#pragma once

#include <chafa.h>

#include "device/presentation/libreria.h"

namespace pareggio {

// Each member is the function chafa_<member>.
struct Chafa {
  Libreria libreria{"libchafa.so.0"};
  decltype(&chafa_set_n_threads) set_n_threads = nullptr;
  decltype(&chafa_symbol_map_new) symbol_map_new = nullptr;
  decltype(&chafa_symbol_map_add_by_tags) symbol_map_add_by_tags = nullptr;
  decltype(&chafa_symbol_map_unref) symbol_map_unref = nullptr;
  decltype(&chafa_canvas_config_new) canvas_config_new = nullptr;
  decltype(&chafa_canvas_config_set_geometry) canvas_config_set_geometry = nullptr;
  decltype(&chafa_canvas_config_set_canvas_mode) canvas_config_set_canvas_mode = nullptr;
  decltype(&chafa_canvas_config_set_symbol_map) canvas_config_set_symbol_map = nullptr;
  decltype(&chafa_canvas_config_set_dither_mode) canvas_config_set_dither_mode = nullptr;
  decltype(&chafa_canvas_config_set_preprocessing_enabled) canvas_config_set_preprocessing_enabled = nullptr;
  decltype(&chafa_canvas_config_set_work_factor) canvas_config_set_work_factor = nullptr;
  decltype(&chafa_canvas_config_unref) canvas_config_unref = nullptr;
  decltype(&chafa_canvas_new) canvas_new = nullptr;
  decltype(&chafa_canvas_draw_all_pixels) canvas_draw_all_pixels = nullptr;
  decltype(&chafa_canvas_get_char_at) canvas_get_char_at = nullptr;
  decltype(&chafa_canvas_get_raw_colors_at) canvas_get_raw_colors_at = nullptr;
  decltype(&chafa_canvas_unref) canvas_unref = nullptr;
};

// Loaded on the first call; nullptr when libchafa.so.0 or one of its
// functions is not there. The same table for the rest of the process.
const Chafa* chafa();

}  // namespace pareggio
