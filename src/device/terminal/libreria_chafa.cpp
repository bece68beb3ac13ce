/*
 * Fills a Chafa table with library functions: chafa() hands riempi to tabellaUnica, and riempi
 * looks each name up through the table's own libreria, returning true only when every lookup
 * succeeds.
 */
#include "device/terminal/libreria_chafa.h"

namespace pareggio {

namespace {

bool riempi(Chafa& t) {
  const Libreria& l = t.libreria;
// One name serves as both member and symbol suffix: PRENDI(canvas_new) fills t.canvas_new from
// "chafa_canvas_new".
#define PRENDI(nome) l.prendi(t.nome, "chafa_" #nome)
  return PRENDI(set_n_threads) &&
         PRENDI(symbol_map_new) &&
         PRENDI(symbol_map_add_by_tags) &&
         PRENDI(symbol_map_unref) &&
         PRENDI(canvas_config_new) &&
         PRENDI(canvas_config_set_geometry) &&
         PRENDI(canvas_config_set_canvas_mode) &&
         PRENDI(canvas_config_set_symbol_map) &&
         PRENDI(canvas_config_set_dither_mode) &&
         PRENDI(canvas_config_set_preprocessing_enabled) &&
         PRENDI(canvas_config_set_work_factor) &&
         PRENDI(canvas_config_unref) &&
         PRENDI(canvas_new) &&
         PRENDI(canvas_draw_all_pixels) &&
         PRENDI(canvas_get_char_at) &&
         PRENDI(canvas_get_raw_colors_at) &&
         PRENDI(canvas_unref);
#undef PRENDI
}

}  // namespace

const Chafa* chafa() { return tabellaUnica(&riempi); }

}  // namespace pareggio
