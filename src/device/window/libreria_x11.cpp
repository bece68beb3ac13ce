/*
 * Looks up Xlib functions by name for the table x11() returns; the first lookup that fails ends
 * the chain with false.
 */
#include "device/window/libreria_x11.h"

namespace pareggio {

namespace {

bool riempi(X11& t) {
  const Libreria& l = t.libreria;
#define PRENDI(nome) l.prendi(t.nome, "X" #nome)
  return PRENDI(SetIOErrorHandler) &&
         PRENDI(InternAtom) &&
         PRENDI(ChangeProperty) &&
         PRENDI(Flush);
#undef PRENDI
}

}  // namespace

const X11* x11() { return tabellaUnica(&riempi); }

}  // namespace pareggio
