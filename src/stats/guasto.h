// Arithmetic faults: an invalid operation, a division by zero or an overflow
// ends the program with "Floating point error: %s.\n" and status 1.
//
// The faults are detected by explicit checks at every division and at every
// store into a float, never by hardware traps: traps would also fire inside
// library code, and the optimizer moves operations across flag tests.
#pragma once

namespace pareggio {

enum class Guasto { dominio, divisionePerZero, overflow };

// Runs before the fault message is written, so that the screen and the
// terminal are given back first. Set once by the driver.
using Pulizia = void (*)() noexcept;
void impostaPulizia(Pulizia pulizia) noexcept;

// Cleans up, writes the message to stderr and exits with status 1.
[[noreturn]] void erroreVirgolaMobile(Guasto guasto) noexcept;

// num / den in extended precision: 0/0 is the Domain fault, x/0 Divide by 0.
long double dividi(long double num, long double den) noexcept;

// Rounds to float32 as a store does; a result beyond the float range is the
// Overflow fault. Underflow and precision loss go on silently.
float memorizza(long double valore) noexcept;

}  // namespace pareggio
