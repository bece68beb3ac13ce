#include "device/libreria_x11.h"

#include <memory>

namespace pareggio {

const X11* x11() {
  // Never destroyed: an adapter held by a static may still use it while
  // exit runs the static destructors.
  static const X11* const tabella = []() -> const X11* {
    auto t = std::make_unique<X11>();
    const Libreria& l = t->libreria;
#define PRENDI(nome) l.prendi(t->nome, "X" #nome)
    const bool tutte = l.aperta() &&
                       PRENDI(SetIOErrorHandler) &&
                       PRENDI(InternAtom) &&
                       PRENDI(ChangeProperty) &&
                       PRENDI(Flush);
#undef PRENDI
    return tutte ? t.release() : nullptr;
  }();
  return tabella;
}

}  // namespace pareggio
