// The one cleanup path: every way out gives the screen and the terminal back.
#include <cstdio>

#include "console/segnali.h"
#include "console/tty.h"
#include "device/core/grafica.h"
#include "flow/fasi.h"
#include "stats/guasto.h"

namespace pareggio {

namespace {

void pulisci() noexcept {
  abbandonaGrafica();
  ripristinaTerminale();
}

}  // namespace

void preparaUscite() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  impostaPulizia(&pulisci);
  installaSegnali();
}

}  // namespace pareggio
