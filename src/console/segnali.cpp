#include "console/segnali.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <span>

#include "console/tty.h"

namespace pareggio {

namespace {

// The signals whose default action ends the process from outside: they
// come from another process, the terminal or a timer, never from the
// instruction the program is running. The real-time ones join them.
// SIGTTIN and SIGTTOU stay as they are: they stop a program that touches
// the terminal from the background, which is what a shell expects, and the
// continue after them takes the terminal again like any other.
const int ESTERNI[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                       SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR};

// The faults a bug raises, whose signal comes from the running instruction
// itself and which no mask holds back, then abort, which the program raises
// on itself.
const int GUASTI[] = {SIGILL, SIGTRAP, SIGBUS, SIGFPE, SIGSEGV, SIGSYS, SIGABRT};
constexpr std::span<const int> DELL_ISTRUZIONE(GUASTI, std::size(GUASTI) - 1);

// Every signal that ends the run, the real-time ones included: while one
// way out runs, no other one comes in the middle of it.
sigset_t finali;

// What each signal did before the program's handler, to go back to it.
struct sigaction prima[NSIG];

void restituisciTerminale() { ripristinaTerminale(); }

// Set by a tool whose run leaves files to remove when a signal ends it.
std::atomic<void (*)() noexcept> puliziaDelSegnale{nullptr};

bool guasto(int sig) noexcept {
  return std::ranges::find(DELL_ISTRUZIONE, sig) != DELL_ISTRUZIONE.end();
}

// Async-signal-safe: the terminal back, then the signal again with what it
// did before (its default action, or a sanitizer's report), so that the
// parent sees how the program ended and a core dump stays a core dump. A
// fault comes back by itself when the faulting instruction runs again.
extern "C" void allaFine(int sig, siginfo_t* info, void*) {
  if (auto* p = puliziaDelSegnale.load()) p();
  ripristinaTerminale();
  ::sigaction(sig, &prima[sig], nullptr);
  if (guasto(sig) && info != nullptr && info->si_code > 0) return;
  ::raise(sig);  // delivered as soon as the handler returns
}

// Ctrl-Z: the terminal back as it was at start, then the stop itself; the
// continue (allaRipresa) takes it again.
extern "C" void allaSospensione(int sig) {
  const int e = errno;
  cediTerminale();
  struct sigaction predefinita {
  }, mia{};
  predefinita.sa_handler = SIG_DFL;
  sigemptyset(&predefinita.sa_mask);
  ::sigaction(sig, &predefinita, &mia);
  sigset_t solo;
  sigemptyset(&solo);
  sigaddset(&solo, sig);
  ::raise(sig);
  ::sigprocmask(SIG_UNBLOCK, &solo, nullptr);  // the stop happens here
  ::sigprocmask(SIG_BLOCK, &solo, nullptr);
  ::sigaction(sig, &mia, nullptr);
  errno = e;
}

// The write end of the resize pipe while one lives; read by the handlers.
volatile std::sig_atomic_t scritturaAvviso = -1;

void avvisa() noexcept {
  const int fd = scritturaAvviso;
  // A full pipe already holds a notice, which is all the reader needs: a
  // write that fails loses nothing.
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t scritto = ::write(fd, "w", 1);
}

extern "C" void allaRipresa(int) {
  const int e = errno;
  riprendiTerminale();
  avvisa();
  errno = e;
}

extern "C" void allaRidimensione(int) {
  const int e = errno;
  avvisa();
  errno = e;
}

// Installs the handler unless the signal was ignored at start (nohup, a
// shell without job control), which it then stays. One call installs it and
// reads what was there, two for an ignored one: a signal caught in between
// finds the earlier disposition in prima and is ignored all the same.
void installa(int sig, const struct sigaction& azione) {
  if (::sigaction(sig, &azione, &prima[sig]) != 0) return;
  if (prima[sig].sa_handler == SIG_IGN) ::sigaction(sig, &prima[sig], nullptr);
}

// A handler that restarts interrupted calls, with `trattenuto` held back
// while it runs.
struct sigaction riavviabile(void (*gestore)(int), int trattenuto) noexcept {
  struct sigaction a {};
  a.sa_handler = gestore;
  a.sa_flags = SA_RESTART;
  sigemptyset(&a.sa_mask);
  sigaddset(&a.sa_mask, trattenuto);
  return a;
}

}  // namespace

void allaFineDelSegnale(void (*pulizia)() noexcept) noexcept { puliziaDelSegnale.store(pulizia); }

void installaSegnali() {
  std::atexit(&restituisciTerminale);
  sigemptyset(&finali);
  for (int sig : ESTERNI) sigaddset(&finali, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&finali, sig);
  for (int sig : GUASTI) sigaddset(&finali, sig);

  struct sigaction fine {};
  fine.sa_sigaction = &allaFine;
  fine.sa_flags = SA_SIGINFO;
  fine.sa_mask = finali;
  sigaddset(&fine.sa_mask, SIGTSTP);
  sigaddset(&fine.sa_mask, SIGCONT);
  // Each signal that ends the run has its handler from the start, so that
  // it ends the run at once whatever the program is doing: reading input
  // that never runs out, or writing output that nobody reads.
  for (int sig = 1; sig < NSIG; ++sig)
    if (sigismember(&finali, sig) == 1) installa(sig, fine);

  // A read or a wait interrupted by a stop goes on after it: the dialogue's
  // line, half typed, is still there. The stop and the continue hold each
  // other back, so that one never runs inside the other.
  installa(SIGTSTP, riavviabile(&allaSospensione, SIGCONT));
  installa(SIGCONT, riavviabile(&allaRipresa, SIGTSTP));
}

AvvisoRidimensione::AvvisoRidimensione() noexcept {
  if (::pipe2(fd_, O_CLOEXEC | O_NONBLOCK) != 0) {
    fd_[0] = fd_[1] = -1;
    return;
  }
  scritturaAvviso = fd_[1];
  struct sigaction sa {};
  sa.sa_handler = allaRidimensione;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  installato_ = ::sigaction(SIGWINCH, &sa, &prima_) == 0;
}

AvvisoRidimensione::~AvvisoRidimensione() {
  if (installato_) ::sigaction(SIGWINCH, &prima_, nullptr);
  scritturaAvviso = -1;
  for (int fd : fd_)
    if (fd >= 0) ::close(fd);
}

void AvvisoRidimensione::svuota() noexcept {
  char b[64];
  while (::read(fd_[0], b, sizeof b) > 0) {
  }
}

SegnaliTrattenuti::SegnaliTrattenuti() noexcept {
  sigset_t s;
  sigfillset(&s);
  for (int sig : GUASTI) sigdelset(&s, sig);
  ::sigprocmask(SIG_BLOCK, &s, &prima_);
}

SegnaliTrattenuti::~SegnaliTrattenuti() { ::sigprocmask(SIG_SETMASK, &prima_, nullptr); }

}  // namespace pareggio
