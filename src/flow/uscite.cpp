// The one cleanup path: every way out gives the screen and the terminal back.
#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "device/grafica.h"
#include "device/tastiera.h"
#include "flow/fasi.h"
#include "stats/guasto.h"

namespace pareggio {

namespace {

void pulisci() noexcept {
  abbandonaGrafica();
  ripristinaTerminale();
}

void restituisciTerminale() { ripristinaTerminale(); }

// Async-signal-safe: the terminal back, then the same signal with its
// default action, so that the parent sees how the program ended.
void allaFine(int sig) {
  ripristinaTerminale();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

void preparaUscite() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  impostaPulizia(&pulisci);
  // Xlib calls exit itself when its connection breaks.
  std::atexit(&restituisciTerminale);
  struct sigaction azione {};
  azione.sa_handler = &allaFine;
  sigemptyset(&azione.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&azione.sa_mask, sig);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal ignored at start (nohup) stays ignored.
    struct sigaction prima {};
    if (::sigaction(sig, nullptr, &prima) == 0 && prima.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &azione, nullptr);
  }
}

}  // namespace pareggio
