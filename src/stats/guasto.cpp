// The three arithmetic faults, found by explicit checks and ended in one place.
#include "stats/guasto.h"

#include <cstdio>
#include <cstdlib>

namespace pareggio {

namespace {

Pulizia pulizia = nullptr;

const char* testo(Guasto guasto) noexcept {
  switch (guasto) {
    case Guasto::dominio: return "Domain";
    case Guasto::divisionePerZero: return "Divide by 0";
    case Guasto::overflow: return "Overflow";
  }
  return "Domain";
}

}  // namespace

void impostaPulizia(Pulizia p) noexcept { pulizia = p; }

void erroreVirgolaMobile(Guasto guasto) noexcept {
  // Taken first, so that a fault raised while cleaning up cannot loop.
  if (Pulizia p = pulizia) {
    pulizia = nullptr;
    p();
  }
  std::fflush(stdout);
  std::fprintf(stderr, "Floating point error: %s.\n", testo(guasto));
  // At once: no destructors or exit handlers may draw or print after this.
  std::_Exit(1);
}

}  // namespace pareggio
