// What the dialogue and the report print on standard output, gathered in a
// buffer of the program's own and written out with as few writes as the rule
// for output allows: everything printed reaches standard output before the
// program waits for anything (a value, a key, a window or terminal event) and
// before it ends in any way. So the buffer is written out
//   - before a read of standard input that would block (lettura.h),
//   - at the end of the text phase, before the key wait,
//   - by the cleanup of a fault, before the fault message,
//   - by a signal that ends the program (svuotaStampaDalSegnale, reached
//     through the console's hook), and whenever it is full.
// A write error drops what could not be written, as an unbuffered stream
// does, and the run goes on; at its end it is a failure (stampaPerduta).
#pragma once

#include <cstdint>
#include <string_view>

namespace pareggio {

// Appends the text.
void stampa(std::string_view testo) noexcept;

// Appends the number in decimal, exactly as "%d" prints it.
void stampaIntero(std::int32_t valore) noexcept;

// Appends what printf would print for the format.
void stampaFormato(const char* formato, ...) noexcept __attribute__((format(printf, 1, 2)));

// Writes out everything appended so far, waiting while standard output
// cannot take more (a full pipe, a non-blocking descriptor). A signal
// arriving meanwhile is handled between two writes, so that its own flush
// neither repeats nor skips a byte.
void svuotaStampa() noexcept;

// The same from a signal handler: async-signal-safe, and bounded in time
// (about a third of a second) so that output that nobody reads cannot keep a
// signal from ending the program.
void svuotaStampaDalSegnale() noexcept;

// Whether a write of the output failed (a full disk, an I/O error, a
// closed standard output, a closed pipe whose signal is ignored): the run
// must then end with status 1.
bool stampaPerduta() noexcept;

// Says on standard error that output could not be written:
// "<programma>: errore di scrittura sullo standard output".
void erroreDiScrittura(const char* programma) noexcept;

}  // namespace pareggio
