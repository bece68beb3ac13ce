// Every signal handler of the program, in one place: the signals that end
// the run give the terminal back first, and a change of the terminal's size
// wakes whoever shows a chart in it.
#pragma once

#include <poll.h>
#include <signal.h>

namespace pareggio {

// Every signal that ends the run gives the terminal back first and gets
// every byte the program printed out, then takes its own default action, so
// that the parent sees how the program ended. A signal ignored at start
// (nohup) stays ignored. Also gives the terminal back at exit, which
// libraries such as Xlib call on their own.
//
// The faults, Ctrl-Z and the continue get their handlers here. The signals
// from outside (Ctrl-C, SIGTERM, a hang-up, the real-time ones, ...) are
// held back instead until armaSegnali: one held back comes in at the next
// wait (attendiConSegnali) or once the output is out (lasciaPassareSegnali,
// and at exit), where its default action loses nothing. Call it once, from
// the main flow, before any second thread.
void installaSegnali();

// The signals from outside get their handlers and come in at once from now
// on: for a terminal, a window, or files of a run to clean up. Safe to call
// again; within a SegnaliTrattenuti the mask opens when the last one ends.
void armaSegnali() noexcept;

// Before armaSegnali: lets a signal from outside held back so far come in
// (and end the run) now. The caller has nothing left that a default action
// would lose: its output is out. Nothing after armaSegnali or within a
// SegnaliTrattenuti.
void lasciaPassareSegnali() noexcept;

// poll(2) with the signals from outside open while it waits, as a wait of
// the program must be.
int attendiConSegnali(pollfd* attese, nfds_t quante, int ms) noexcept;

// A cleanup the handler of those signals runs before it gives the terminal
// back (e.g. a tool removing its temporary files); it must be
// async-signal-safe. nullptr: none, the default. Setting one arms the
// handlers.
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
