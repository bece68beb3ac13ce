// Values typed at the console, read from standard input with C formatted
// input the way "%f" and "%d" read them: a sign or decimal point that starts
// a number is consumed, the first character that cannot continue it stays.
#pragma once

#include <cstdint>

namespace pareggio {

enum class Lettura { letto, illeggibile, fineIngresso };

// A decimal number as "%f" reads a float. nan, inf and hexadecimal numbers
// are unreadable; a value beyond the float range is the Overflow fault, as
// when it is stored.
Lettura leggiReale(float& valore);

// A whole number as "%d" reads an int16: only its low 16 bits are kept
// (32768 is -32768, 65536 is 0), however many digits are typed.
Lettura leggiIntero(std::int16_t& valore);

// Drops the rest of the typed line, its line break included.
void scartaRiga();

}  // namespace pareggio
