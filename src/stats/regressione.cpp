// The least-squares arithmetic. Every operand is widened to the extended format
// before it meets another, and memorizza rounds where a float is stored:
// an expression on float operands would be evaluated in single precision
// and print different digits.
#include "stats/regressione.h"

#include <cstdint>

#include "stats/guasto.h"

namespace pareggio {

namespace {

using L = Esteso;

// n·n as the 16-bit product, formed in 32 bits so that it cannot wrap:
// identical up to n = 181, and right beyond it.
L quadrato(std::int16_t n) noexcept { return static_cast<L>(std::int32_t{n} * std::int32_t{n}); }

}  // namespace

void accumulaSomme(float& mediax, float& mediay, float& mediaqx, float& prodxy, float x,
                   float y) noexcept {
  mediax = memorizza(L{mediax} + x);
  mediay = memorizza(L{mediay} + y);
  mediaqx = memorizza(L{x} * x + mediaqx);
  prodxy = memorizza(L{x} * y + prodxy);
}

void CalcolaVarianze(float& varx, float& covarxy, float mediax, float mediay, float mediaqx,
                     float prodxy, std::int16_t n) noexcept {
  const L nn = quadrato(n);
  varx = memorizza(dividi(mediaqx, n) - dividi(L{mediax} * mediax, nn));
  covarxy = memorizza(dividi(prodxy, n) - dividi(L{mediax} * mediay, nn));
}

Esteso pendenza(float varx, float covarxy) noexcept { return dividi(covarxy, varx); }

Esteso intercetta(float mediax, float mediay, float varx, float covarxy, std::int16_t n) noexcept {
  const L a = pendenza(varx, covarxy);
  return dividi(mediay, n) - dividi(a * mediax, n);
}

void CalcolaPuntoDiEquilibrio(float* x, float* y, float mediaX, float mediaY, float varX,
                              float covarXY, std::int16_t n, float prezzo) noexcept {
  // b / (prezzo - a) without dividing by varX first: the zero divisors are
  // those of this very expression.
  *x = memorizza(
      dividi(L{mediaX} * covarXY - L{mediaY} * varX, (L{covarXY} - L{prezzo} * varX) * n));
  *y = memorizza(L{prezzo} * *x);
}

}  // namespace pareggio
