// The controlling terminal: one descriptor, the saved mode, and the bytes
// that give the screen back, all kept where a signal handler can reach them
// without allocating.
#include "console/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>

namespace pareggio::tty {

namespace {

int fd = -2;  // -2: not yet opened

// The mode found before the outermost ModoCrudo, while one is in force.
termios salvato{};
volatile std::sig_atomic_t salvatoValido = 0;
int annidati = 0;

// The exit sequence: its length is cleared while the bytes change, so a
// signal in between writes nothing rather than half of it.
char uscita[256];
volatile std::sig_atomic_t lunghezzaUscita = 0;

std::atomic<Svuotamento> svuotamento{nullptr};
static_assert(std::atomic<Svuotamento>::is_always_lock_free, "read by a signal handler");

// Async-signal-safe: only write(2).
bool scriviTutto(int dove, const char* p, std::size_t n) noexcept {
  while (n > 0) {
    ssize_t w = ::write(dove, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

int descrittore() noexcept {
  if (fd == -2) {
    fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && !::isatty(fd)) {
      ::close(fd);
      fd = -1;
    }
    if (fd < 0) fd = -1;
  }
  return fd;
}

ModoCrudo::ModoCrudo() noexcept {
  const int t = descrittore();
  if (t < 0) return;
  if (annidati > 0) {
    ++annidati;
    attivo_ = true;
    return;
  }
  termios modo{};
  if (::tcgetattr(t, &modo) != 0) return;
  salvato = modo;
  salvatoValido = 1;
  modo.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  modo.c_cc[VMIN] = 1;
  modo.c_cc[VTIME] = 0;
  if (::tcsetattr(t, TCSANOW, &modo) != 0) {
    salvatoValido = 0;
    return;
  }
  annidati = 1;
  attivo_ = true;
}

ModoCrudo::~ModoCrudo() {
  if (!attivo_) return;
  if (--annidati > 0) return;
  if (salvatoValido) {
    ::tcsetattr(fd, TCSANOW, &salvato);
    salvatoValido = 0;
  }
}

long leggi(char* buf, std::size_t n, int timeoutMs) noexcept {
  const int t = descrittore();
  if (t < 0) return 0;
  using orologio = std::chrono::steady_clock;
  const auto fine = orologio::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int attesa = -1;
    if (timeoutMs >= 0) {
      auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fine - orologio::now());
      attesa = resta.count() > 0 ? static_cast<int>(resta.count()) : 0;
    }
    pollfd p{t, POLLIN, 0};
    int r = ::poll(&p, 1, attesa);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return 0;
    if (r == 0) return -1;
    ssize_t letti = ::read(t, buf, n);
    if (letti < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // 0 or an error such as EIO: the terminal has gone.
    return letti > 0 ? static_cast<long>(letti) : 0;
  }
}

bool scrivi(std::string_view dati) noexcept {
  const int t = descrittore();
  return t >= 0 && scriviTutto(t, dati.data(), dati.size());
}

void impostaSequenzaUscita(std::string_view seq) noexcept {
  lunghezzaUscita = 0;
  const std::size_t n = seq.size() < sizeof uscita ? seq.size() : sizeof uscita;
  std::memcpy(uscita, seq.data(), n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  lunghezzaUscita = static_cast<std::sig_atomic_t>(n);
}

void impostaSvuotamento(Svuotamento svuota) noexcept { svuotamento.store(svuota); }

void svuotaUscitaProgramma() noexcept {
  if (const Svuotamento svuota = svuotamento.load()) svuota();
}

}  // namespace pareggio::tty

namespace pareggio {

void ripristinaTerminale() noexcept {
  // What was printed comes out before the screen changes back.
  tty::svuotaUscitaProgramma();
  const int t = tty::fd;
  if (t < 0) return;
  if (const std::size_t n = static_cast<std::size_t>(tty::lunghezzaUscita); n > 0) {
    tty::lunghezzaUscita = 0;
    tty::scriviTutto(t, tty::uscita, n);
  }
  if (tty::salvatoValido) {
    tty::salvatoValido = 0;
    ::tcsetattr(t, TCSANOW, &tty::salvato);
  }
}

}  // namespace pareggio
