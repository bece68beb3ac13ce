// The desktop window adapter (SDL2): the picture pixel-exact at a whole
// scale, a key in the window or on the terminal ends each wait. One of the
// device's adapters (device/presentation/presentazione.h).
#pragma once

#include <memory>

#include "device/presentation/presentazione.h"

namespace pareggio {

class Finestra : public Presentazione {
 public:
  // Shows the picture once, without waiting (the window appears with the
  // first one). For benchmarks: attendiTasto does this and then waits.
  virtual void mostra(const Fotogramma& f) = 0;
  // The whole factor the picture is shown at.
  virtual int scala() const noexcept = 0;
};

// nullptr when no desktop display (X11 or Wayland) is reachable. Only those
// count: an SDL_VIDEODRIVER that names drivers showing nothing to a person
// (dummy, offscreen, ...) is no display, and a Wayland name whose socket is
// not there is passed over without a word on stderr. A window another
// client destroys is a window the person closed.
std::unique_ptr<Finestra> apriFinestraSdl();
// The same, as the device core opens its adapters.
std::unique_ptr<Presentazione> apriFinestra();

}  // namespace pareggio
