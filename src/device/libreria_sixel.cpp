#include "device/libreria_sixel.h"

#include <memory>

namespace pareggio {

const Sixel* sixel() {
  // Never destroyed: an adapter held by a static may still use it while
  // exit runs the static destructors.
  static const Sixel* const tabella = []() -> const Sixel* {
    auto t = std::make_unique<Sixel>();
    const Libreria& l = t->libreria;
#define PRENDI(nome) l.prendi(t->nome, "sixel_" #nome)
    const bool tutte = l.aperta() &&
                       PRENDI(output_new) &&
                       PRENDI(output_unref) &&
                       PRENDI(output_set_8bit_availability) &&
                       PRENDI(dither_new) &&
                       PRENDI(dither_unref) &&
                       PRENDI(dither_set_palette) &&
                       PRENDI(dither_set_pixelformat) &&
                       PRENDI(encode);
#undef PRENDI
    return tutte ? t.release() : nullptr;
  }();
  return tabella;
}

}  // namespace pareggio
