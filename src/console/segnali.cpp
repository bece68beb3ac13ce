#include "console/segnali.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "console/tty.h"

namespace pareggio {

namespace {

// Every signal whose default action ends the process, crashes included.
// SIGTTIN and SIGTTOU stay as they are: they stop a program that touches
// the terminal from the background, which is what a shell expects, and the
// continue after them takes the terminal again like any other.
const int FATALI[] = {SIGHUP,  SIGINT,    SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                      SIGFPE,  SIGUSR1,   SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                      SIGSTKFLT, SIGXCPU, SIGXFSZ,   SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,
                      SIGSYS};

// What each signal did before the program's handler, to go back to it.
struct sigaction prima[NSIG];

void restituisciTerminale() { ripristinaTerminale(); }

// Set by a tool whose run leaves files to remove when a signal ends it.
std::atomic<void (*)() noexcept> puliziaDelSegnale{nullptr};

bool guasto(int sig) noexcept {
  return sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE || sig == SIGTRAP ||
         sig == SIGSYS;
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
  struct sigaction predefinita {}, mia {};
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

int scritturaAvviso = -1;

void avvisa() noexcept {
  if (scritturaAvviso >= 0 && ::write(scritturaAvviso, "w", 1) < 0) {
  }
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
  // While one way out runs, no other one comes in the middle of it.
  sigset_t tutti;
  sigemptyset(&tutti);
  for (int sig : FATALI) sigaddset(&tutti, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&tutti, sig);
  sigaddset(&tutti, SIGTSTP);
  sigaddset(&tutti, SIGCONT);

  struct sigaction fine {};
  fine.sa_sigaction = &allaFine;
  fine.sa_flags = SA_SIGINFO;
  fine.sa_mask = tutti;
  for (int sig : FATALI) installa(sig, fine);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) installa(sig, fine);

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
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT}) sigdelset(&s, sig);
  ::sigprocmask(SIG_BLOCK, &s, &prima_);
}

SegnaliTrattenuti::~SegnaliTrattenuti() { ::sigprocmask(SIG_SETMASK, &prima_, nullptr); }

}  // namespace pareggio
