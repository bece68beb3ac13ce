// The one cleanup path: every way out gives the screen and the terminal back,
// and a run whose output was lost ends as a failure.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "console/segnali.h"
#include "console/tty.h"
#include "device/core/grafica.h"
#include "flow/fasi.h"
#include "flow/stampa.h"
#include "stats/guasto.h"

namespace pareggio {

namespace {

const char* programma = "pareggio";

// Whether the loss of standard output has been said.
bool detta = false;

// Says once on standard error that printed output was lost; true when it
// was.
bool diceLaPerdita() noexcept {
  svuotaStampa();
  if (detta || !(stampaPerduta() || std::ferror(stdout))) return detta;
  detta = true;
  erroreDiScrittura(programma);
  return true;
}

void pulisci() noexcept {
  // The report printed so far comes before the fault message.
  svuotaStampa();
  abbandonaGrafica();
  ripristinaTerminale();
  diceLaPerdita();
}

// At exit, as GNU tools do: a run whose report or prompts could not all be
// written is a failure, whatever status it was ending with.
void allUscita() {
  if (diceLaPerdita()) std::_Exit(1);
}

// The memory a run asks for and cannot have ends it as a fault does: the
// screen and the terminal back, a message, status 1. Nothing is thrown, so
// nothing can cross the C libraries' callbacks or a function that must not
// throw.
[[noreturn]] void memoriaEsaurita() {
  // Run out again while cleaning up: only the message.
  thread_local bool inPulizia = false;
  static std::atomic_flag presa = ATOMIC_FLAG_INIT;
  if (!inPulizia) {
    inPulizia = true;
    // Another thread is ending the run already: its exit ends this one.
    if (presa.test_and_set())
      for (;;) ::pause();
    pulisci();
  }
  std::fprintf(stderr, "%s: memoria insufficiente\n", programma);
  std::_Exit(1);
}

}  // namespace

void perditaGiaDetta() noexcept { detta = true; }

void preparaUscite(const char* nome) {
  programma = nome;
  // The few lines printed through stdio (the chart phase's error and its
  // key prompt) are shown at once; the dialogue has its own buffer.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  tty::impostaSvuotamento(&svuotaStampaDalSegnale);
  impostaPulizia(&pulisci);
  // Before the signals' own exit handler, so that it runs after it: the
  // terminal is back before the message.
  std::atexit(&allUscita);
  installaSegnali();
}

void preparaMemoriaEsaurita() { std::set_new_handler(&memoriaEsaurita); }

SenzaMemoriaLancia::SenzaMemoriaLancia() noexcept : prima_(std::set_new_handler(nullptr)) {}

SenzaMemoriaLancia::~SenzaMemoriaLancia() { std::set_new_handler(prima_); }

}  // namespace pareggio
