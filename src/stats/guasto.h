// Arithmetic faults: an invalid operation, a division by zero or an overflow
// ends the program with "Floating point error: %s.\n" and status 1.
//
// The faults are detected by explicit checks at every division and at every
// store into a float, never by hardware traps: traps would also fire inside
// library code, and the optimizer moves operations across flag tests.
#pragma once

#include <limits>

#include "stats/esteso.h"

namespace pareggio {

enum class Guasto { dominio, divisionePerZero, overflow };

// Runs before the fault message is written, so that the screen and the
// terminal are given back first. Set once by the driver.
using Pulizia = void (*)() noexcept;
void impostaPulizia(Pulizia pulizia) noexcept;

// Cleans up, writes the message to stderr and exits with status 1.
[[noreturn]] void erroreVirgolaMobile(Guasto guasto) noexcept;

// Both below are inline: called once per point and per pixel coordinate,
// an out-of-line call passes its extended-precision arguments through
// memory, which costs several times the division itself.

// num / den in extended precision: 0/0 is the Domain fault, x/0 Divide by 0.
inline Esteso dividi(Esteso num, Esteso den) noexcept {
  if (den == 0) [[unlikely]]
    erroreVirgolaMobile(num == 0 ? Guasto::dominio : Guasto::divisionePerZero);
  return num / den;
}

// Rounds to float32 as a store does; a result beyond the float range is the
// Overflow fault. Underflow and precision loss go on silently.
inline float memorizza(Esteso valore) noexcept {
  // Round-to-nearest takes a value to infinity from half an ulp above
  // FLT_MAX on (the tie goes to the even neighbour, 2^128): (2 - 2^-24) *
  // 2^127.
  constexpr Esteso sogliaOverflow = 0x1.ffffffp127;
  constexpr float massimo = std::numeric_limits<float>::max();
  const Esteso modulo = assoluto(valore);
  if (modulo >= sogliaOverflow) [[unlikely]]
    erroreVirgolaMobile(Guasto::overflow);
  // Between FLT_MAX and the threshold the nearest float is FLT_MAX itself;
  // saying so keeps the conversion below inside the float range.
  if (modulo > massimo) return valore > 0 ? massimo : -massimo;
  return static_cast<float>(valore);
}

}  // namespace pareggio
