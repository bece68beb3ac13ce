// Every signal handler of the program, in one place: the signals that end
// the run give the terminal back first, and a change of the terminal's size
// wakes whoever shows a chart in it.
#pragma once

#include <signal.h>

namespace pareggio {

// Every signal that ends the run (Ctrl-C, SIGTERM, a hang-up, the faults,
// the real-time ones, ...) gives the terminal back first and gets every
// byte the program printed out, then takes its own default action, so that
// the parent sees how the program ended; Ctrl-Z and the continue give the
// terminal back and take it again. A signal ignored at start (nohup) stays
// ignored. Also gives the terminal back at exit, which libraries such as
// Xlib call on their own. Call it once, from the main flow, before any
// second thread.
void installaSegnali();

// A cleanup the handler of those signals runs before it gives the terminal
// back (e.g. a tool removing its temporary files); it must be
// async-signal-safe. nullptr: none, the default.
void allaFineDelSegnale(void (*pulizia)() noexcept) noexcept;

// SIGWINCH as a byte on a pipe for as long as it lives, so that a wait in
// poll wakes up when the terminal is resized; the earlier handler comes
// back when it ends.
class AvvisoRidimensione {
 public:
  AvvisoRidimensione() noexcept;
  ~AvvisoRidimensione();
  AvvisoRidimensione(const AvvisoRidimensione&) = delete;
  AvvisoRidimensione& operator=(const AvvisoRidimensione&) = delete;

  // Readable after a resize; -1 when the pipe could not be made.
  int lettura() const noexcept { return fd_[0]; }
  // Takes the pending notices, so that the next poll waits again.
  void svuota() noexcept;

 private:
  int fd_[2] = {-1, -1};
  struct sigaction prima_ {};
  bool installato_ = false;
};

// Holds back, for as long as it lives, every signal that can end or stop
// the run from outside (Ctrl-C, SIGTERM, a hang-up, Ctrl-Z, ...), so that
// a step its handler must not see half done (a write of the program's
// output, the exchange of a set of files) is done whole first. The faults
// a bug raises here stay open: held back, they would kill the process
// without its handler.
class SegnaliTrattenuti {
 public:
  SegnaliTrattenuti() noexcept;
  ~SegnaliTrattenuti();
  SegnaliTrattenuti(const SegnaliTrattenuti&) = delete;
  SegnaliTrattenuti& operator=(const SegnaliTrattenuti&) = delete;

 private:
  sigset_t prima_{};
};

}  // namespace pareggio
