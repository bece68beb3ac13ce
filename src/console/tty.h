// The console module: the one place that owns the controlling terminal.
// It opens /dev/tty, switches it to raw mode and back exactly, keeps the
// bytes that give the screen back, reads keys (tastiera.h) and installs
// every signal handler of the program (segnali.h). The dialogue, the window
// and the terminal adapter all go through it; nothing else touches termios.
#pragma once

#include <cstddef>
#include <string_view>

namespace pareggio::tty {

// /dev/tty, opened once on first use; -1 when there is no controlling
// terminal.
int descrittore() noexcept;

// Non-canonical mode without echo for as long as it lives (signals stay on,
// so Ctrl-C still interrupts). The earlier mode comes back when it ends, or
// from ripristinaTerminale if the program ends first.
class ModoCrudo {
 public:
  ModoCrudo() noexcept;
  ~ModoCrudo();
  ModoCrudo(const ModoCrudo&) = delete;
  ModoCrudo& operator=(const ModoCrudo&) = delete;
  bool attivo() const noexcept { return attivo_; }

 private:
  bool attivo_ = false;
};

// Reads what is there, waiting at most timeoutMs (-1: no limit). Returns the
// byte count, 0 at end of input or when the terminal is gone, -1 on timeout.
long leggi(char* buf, std::size_t n, int timeoutMs) noexcept;

// Writes everything, retrying short writes; false when the terminal is gone.
bool scrivi(std::string_view dati) noexcept;

// Bytes that give the screen back (leave the alternate screen, show the
// cursor, ...): written by ripristinaTerminale while set. The terminal
// adapter sets them while it shows a chart and clears them after.
void impostaSequenzaUscita(std::string_view seq) noexcept;

// Bytes that take the screen again after a stop (enter the alternate
// screen, hide the cursor): written by riprendiTerminale while the exit
// bytes are set too.
void impostaSequenzaRipresa(std::string_view seq) noexcept;

// The program's own output that is printed but not yet written out, as the
// module that buffers it hands it over: a signal handler that ends the
// program calls svuotaUscitaProgramma() first, so that every byte printed
// before the signal reaches standard output before anything else happens.
// The function set must be async-signal-safe; none set: nothing to do.
using Svuotamento = void (*)() noexcept;
void impostaSvuotamento(Svuotamento svuota) noexcept;
void svuotaUscitaProgramma() noexcept;

}  // namespace pareggio::tty

namespace pareggio {

// Gives the terminal back (the program's pending output first, then the
// exit bytes, then line mode and echo) from anywhere, a signal handler
// included. Safe to call twice. The bytes go through a descriptor of their
// own that never blocks, and the wait for a paused terminal (Ctrl-S, a
// reader that stopped) to take them is bounded, so a signal that ends the
// run ends it soon whatever the terminal does; the mode is set without
// waiting for output to drain.
void ripristinaTerminale() noexcept;

// For a stop (Ctrl-Z): remembers the mode in force, then gives the terminal
// back as ripristinaTerminale does, keeping what is needed to take it again.
// Async-signal-safe.
void cediTerminale() noexcept;

// For the continue after a stop: the mode remembered by cediTerminale (or,
// after a stop the program did not see, the key wait's mode), then the
// bytes that take the screen again. Setting the mode from the background
// stops the program (SIGTTOU) until it is in the foreground again, so the
// screen is taken only once the terminal is the program's. Async-signal-safe.
void riprendiTerminale() noexcept;

}  // namespace pareggio
