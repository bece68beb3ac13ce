#include "console/segnali.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "console/tty.h"

namespace pareggio {

namespace {

void restituisciTerminale() { ripristinaTerminale(); }

std::atomic<void (*)() noexcept> puliziaDelSegnale{nullptr};

// Async-signal-safe: the terminal back, then the same signal with its
// default action.
void allaFine(int sig) {
  if (auto* p = puliziaDelSegnale.load()) p();
  ripristinaTerminale();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

int scritturaAvviso = -1;

extern "C" void allaRidimensione(int) {
  const int e = errno;
  if (scritturaAvviso >= 0 && ::write(scritturaAvviso, "w", 1) < 0) {
  }
  errno = e;
}

}  // namespace

void allaFineDelSegnale(void (*pulizia)() noexcept) noexcept { puliziaDelSegnale.store(pulizia); }

void installaSegnali() {
  std::atexit(&restituisciTerminale);
  struct sigaction azione {};
  azione.sa_handler = &allaFine;
  sigemptyset(&azione.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&azione.sa_mask, sig);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction prima {};
    if (::sigaction(sig, nullptr, &prima) == 0 && prima.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &azione, nullptr);
  }
}

AvvisoRidimensione::AvvisoRidimensione() noexcept {
  if (::pipe2(fd_, O_CLOEXEC | O_NONBLOCK) != 0) {
    fd_[0] = fd_[1] = -1;
    return;
  }
  scritturaAvviso = fd_[1];
  struct sigaction sa {};
  sa.sa_handler = allaRidimensione;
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

}  // namespace pareggio
