/*
 * Builds the table of chafa functions on the first call and returns the same result from then on.
 * A table is handed out only when the library opened and each listed name was found in it, so
 * callers need one null test, not one per function.
 */
#include "device/libreria_chafa.h"

#include <memory>

namespace pareggio {

const Chafa* chafa() {
  // Never destroyed: an adapter held by a static may still use it while
  // exit runs the static destructors.
  static const Chafa* const tabella = []() -> const Chafa* {
    auto t = std::make_unique<Chafa>();
    const Libreria& l = t->libreria;
// One name serves as both member and symbol: PRENDI(canvas_new) fills t->canvas_new from
// "chafa_canvas_new".
#define PRENDI(nome) l.prendi(t->nome, "chafa_" #nome)
    // aperta() comes first and && stops at the first failure, so the remaining names are not
    // looked up.
    const bool tutte = l.aperta() &&
                       PRENDI(set_n_threads) &&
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
    // On failure the unique_ptr frees the partly filled table.
    return tutte ? t.release() : nullptr;
  }();
  return tabella;
}

}  // namespace pareggio
