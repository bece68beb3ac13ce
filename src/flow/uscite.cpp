// The one cleanup path: every way out gives the screen and the terminal back.
#include <cstdio>

#include "console/segnali.h"
#include "console/tty.h"
#include "device/core/grafica.h"
#include "flow/fasi.h"
#include "flow/stampa.h"
#include "stats/guasto.h"

namespace pareggio {

namespace {

void pulisci() noexcept {
  // The report printed so far comes before the fault message.
  svuotaStampa();
  abbandonaGrafica();
  ripristinaTerminale();
}

}  // namespace

void preparaUscite() {
  // The few lines printed through stdio (the chart phase's error and its
  // key prompt) are shown at once; the dialogue has its own buffer.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  tty::impostaSvuotamento(&svuotaStampaDalSegnale);
  impostaPulizia(&pulisci);
  installaSegnali();
}

}  // namespace pareggio
