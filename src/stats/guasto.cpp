// The three arithmetic faults, found by explicit checks and ended in one place.
#include "stats/guasto.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace pareggio {

namespace {

Pulizia pulizia = nullptr;

const char* testo(Guasto guasto) noexcept {
  switch (guasto) {
    case Guasto::dominio:
      return "Domain";
    case Guasto::divisionePerZero:
      return "Divide by 0";
    case Guasto::overflow:
      return "Overflow";
  }
  return "Domain";
}

// Round-to-nearest takes a value to infinity from half an ulp above FLT_MAX
// on (the tie goes to the even neighbour, 2^128): (2 - 2^-24) * 2^127.
constexpr long double sogliaOverflow = 0x1.ffffffp127L;
constexpr float massimo = std::numeric_limits<float>::max();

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

long double dividi(long double num, long double den) noexcept {
  if (den == 0) erroreVirgolaMobile(num == 0 ? Guasto::dominio : Guasto::divisionePerZero);
  return num / den;
}

float memorizza(long double valore) noexcept {
  long double modulo = std::fabs(valore);
  if (modulo >= sogliaOverflow) erroreVirgolaMobile(Guasto::overflow);
  // Between FLT_MAX and the threshold the nearest float is FLT_MAX itself;
  // saying so keeps the conversion below inside the float range.
  if (modulo > massimo) return valore > 0 ? massimo : -massimo;
  return static_cast<float>(valore);
}

}  // namespace pareggio
