#include "console/segnali.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "console/tty.h"

namespace pareggio {

namespace {

// The signals whose default action ends the process from outside: they
// come from another process, the terminal or a timer, never from the
// instruction the program is running. The real-time ones join them.
// SIGTTIN and SIGTTOU stay as they are: they stop a program that touches
// the terminal from the background, which is what a shell expects, and the
// continue after them takes the terminal again like any other.
const int ESTERNI[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                       SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR};

// The faults a bug raises, and abort: the running instruction's own, which
// no mask holds back.
const int GUASTI[] = {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};

// The signals from outside as a set, the mask the program started with,
// and those of the first that the second left open.
sigset_t esterni;
sigset_t iniziale;
sigset_t aperti;

// Whether the signals from outside have their handlers yet; until then the
// main flow holds them back (see installaSegnali). Only the main flow
// changes it, and only before a second thread exists.
bool armati = false;
// How many SegnaliTrattenuti are alive: the mask is theirs meanwhile.
int trattenuti = 0;

// What each signal did before the program's handler, to go back to it.
struct sigaction prima[NSIG];

// At exit: the terminal back, then a signal held back until now ends the
// run as it would have (everything printed is out by then).
void restituisciTerminale() {
  ripristinaTerminale();
  lasciaPassareSegnali();
}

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

// The handler of every signal that ends the run: while one way out runs, no
// other one comes in the middle of it.
struct sigaction azioneDellaFine() noexcept {
  struct sigaction fine {};
  fine.sa_sigaction = &allaFine;
  fine.sa_flags = SA_SIGINFO;
  fine.sa_mask = esterni;
  for (int sig : GUASTI) sigaddset(&fine.sa_mask, sig);
  sigaddset(&fine.sa_mask, SIGTSTP);
  sigaddset(&fine.sa_mask, SIGCONT);
  return fine;
}

}  // namespace

void allaFineDelSegnale(void (*pulizia)() noexcept) noexcept {
  puliziaDelSegnale.store(pulizia);
  if (pulizia != nullptr) armaSegnali();
}

void installaSegnali() {
  std::atexit(&restituisciTerminale);
  sigemptyset(&esterni);
  for (int sig : ESTERNI) sigaddset(&esterni, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&esterni, sig);

  const struct sigaction fine = azioneDellaFine();
  for (int sig : GUASTI) installa(sig, fine);

  // A read or a wait interrupted by a stop goes on after it: the dialogue's
  // line, half typed, is still there. The stop and the continue hold each
  // other back, so that one never runs inside the other.
  installa(SIGTSTP, riavviabile(&allaSospensione, SIGCONT));
  installa(SIGCONT, riavviabile(&allaRipresa, SIGTSTP));

  // The signals from outside are held back, in one call, instead of getting
  // a handler each (forty-six calls, about 2 % of a short run from a file):
  // one held back comes in at a wait or once the program's output is out,
  // and its default action then ends the run with nothing left to give
  // back. They get their handlers once there is a terminal, a window or
  // files of a run to clean up (armaSegnali).
  ::sigprocmask(SIG_BLOCK, &esterni, &iniziale);
  sigemptyset(&aperti);
  for (int sig = 1; sig < NSIG; ++sig)
    if (sigismember(&esterni, sig) == 1 && sigismember(&iniziale, sig) == 0) sigaddset(&aperti, sig);
}

void armaSegnali() noexcept {
  if (armati) return;
  armati = true;
  const struct sigaction fine = azioneDellaFine();
  for (int sig : ESTERNI) installa(sig, fine);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) installa(sig, fine);
  // Within a SegnaliTrattenuti the mask stays as it is; the last one to end
  // opens it.
  if (trattenuti == 0) ::sigprocmask(SIG_UNBLOCK, &aperti, nullptr);
}

void lasciaPassareSegnali() noexcept {
  if (armati || trattenuti > 0) return;
  ::sigprocmask(SIG_UNBLOCK, &aperti, nullptr);  // one held back ends the run here
  ::sigprocmask(SIG_BLOCK, &aperti, nullptr);
}

int attendiConSegnali(pollfd* attese, nfds_t quante, int ms) noexcept {
  if (armati || trattenuti > 0) return ::poll(attese, quante, ms);
  const timespec t{ms / 1000, (ms % 1000) * 1000000L};
  return ::ppoll(attese, quante, ms < 0 ? nullptr : &t, &iniziale);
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
  ++trattenuti;
}

SegnaliTrattenuti::~SegnaliTrattenuti() {
  --trattenuti;
  // Armed in the meantime: the signals from outside open with the rest.
  sigset_t dopo = prima_;
  if (armati && trattenuti == 0)
    for (int sig = 1; sig < NSIG; ++sig)
      if (sigismember(&aperti, sig) == 1) sigdelset(&dopo, sig);
  ::sigprocmask(SIG_SETMASK, &dopo, nullptr);
}

}  // namespace pareggio
