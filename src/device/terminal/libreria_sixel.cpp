/*
 * Fills a Sixel table through riempi, which sixel() passes to tabellaUnica; the && chain stops at
 * the first lookup that fails, so later members are not looked up.
 */
#include "device/terminal/libreria_sixel.h"

namespace pareggio {

namespace {

bool riempi(Sixel& t) {
  const Libreria& l = t.libreria;
#define PRENDI(nome) l.prendi(t.nome, "sixel_" #nome)
  return PRENDI(output_new) &&
         PRENDI(output_unref) &&
         PRENDI(output_set_8bit_availability) &&
         PRENDI(dither_new) &&
         PRENDI(dither_unref) &&
         PRENDI(dither_set_palette) &&
         PRENDI(dither_set_pixelformat) &&
         PRENDI(encode);
#undef PRENDI
}

}  // namespace

const Sixel* sixel() { return tabellaUnica(&riempi); }

}  // namespace pareggio
