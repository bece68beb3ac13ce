// Xlib, for what the window adapter asks of SDL's own X connection: loaded
// only once SDL runs on X11 (see libreria.h).
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "device/presentation/libreria.h"

namespace pareggio {

// The functions taken from libX11.so.6, each once.
#define PAREGGIO_FUNZIONI_X11(F, p) \
  F(p, SetIOErrorHandler) \
  F(p, SetErrorHandler) \
  F(p, Sync) \
  F(p, InternAtom) \
  F(p, ChangeProperty) \
  F(p, Flush)

PAREGGIO_TABELLA(X11, x11, "libX11.so.6", X, PAREGGIO_FUNZIONI_X11)

}  // namespace pareggio
