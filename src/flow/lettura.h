// Values typed at the console, read from standard input the way C formatted
// input reads them with "%f" and "%d": a sign or decimal point that starts a
// number is consumed, the first character that cannot continue it stays.
//
// The input is read with read(2) on descriptor 0 into a buffer of its own.
// A read that would block first writes out what the program has printed
// (stampa.h), then waits in poll until data or the end of the input, also
// when the descriptor was left non-blocking; EINTR is retried. The end of
// the input, once met, stays (as it does for a C stream); a read error
// counts as the end.
#pragma once

#include <cstdint>

namespace pareggio {

enum class Lettura { letto, illeggibile, fineIngresso };

// A decimal number as "%f" reads a float: the nearest float to the whole
// number, however many digits it has, read in fixed room. nan, inf and
// hexadecimal numbers are unreadable; a value beyond the float range is the
// Overflow fault, as when it is stored.
Lettura leggiReale(float& valore);

// The same number without the fault: a value beyond the float range is
// read as the infinity of its sign.
Lettura scansionaReale(float& valore);

// A whole number as "%d" reads an int16: only its low 16 bits are kept
// (32768 is -32768, 65536 is 0), however many digits are typed.
Lettura leggiIntero(std::int16_t& valore);

// Drops the rest of the typed line, its line break included.
void scartaRiga();

// Takes the next byte (0-255), or -1 at the end of the input.
int leggiCarattere();

// Forgets what is buffered and the end of the input, so that the next read
// starts from what descriptor 0 holds now: for a process that changes its
// standard input (tests).
void ricominciaIngresso() noexcept;

}  // namespace pareggio
