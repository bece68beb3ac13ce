// Xlib, for what the window adapter asks of SDL's own X connection: loaded
// only once SDL runs on X11 (see libreria.h).
#pragma once

#include <X11/Xlib.h>

#include "device/presentation/libreria.h"

namespace pareggio {

// Each member is the function X<member>.
struct X11 {
  Libreria libreria{"libX11.so.6"};
  decltype(&XSetIOErrorHandler) SetIOErrorHandler = nullptr;
  decltype(&XInternAtom) InternAtom = nullptr;
  decltype(&XChangeProperty) ChangeProperty = nullptr;
  decltype(&XFlush) Flush = nullptr;
};

// Loaded on the first call; nullptr when libX11.so.6 or one of its
// functions is not there. The same table for the rest of the process.
const X11* x11();

}  // namespace pareggio
