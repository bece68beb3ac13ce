// The controlling terminal: one descriptor, the saved mode, and the bytes
// that give the screen back, all kept where a signal handler can reach them
// without allocating.
#include "console/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <time.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

namespace pareggio::tty {

namespace {

int fd = -2;  // -2: not yet opened
// The same terminal opened again, non-blocking, for the bytes written on
// the way out: O_NONBLOCK belongs to an open file description, and one of
// its own leaves the ordinary writes on fd blocking.
int fdUscita = -1;

// The mode found before the outermost ModoCrudo, and the mode it set, while
// one is in force.
termios salvato{};
termios crudo{};
volatile std::sig_atomic_t salvatoValido = 0;
int annidati = 0;

// The mode in force when the program was stopped, to take again after.
termios sospeso{};
volatile std::sig_atomic_t sospesoValido = 0;

// The exit and re-entry sequences: a length is cleared while its bytes
// change, so a signal in between writes nothing rather than half of it.
char uscita[256];
volatile std::sig_atomic_t lunghezzaUscita = 0;
char ripresa[64];
volatile std::sig_atomic_t lunghezzaRipresa = 0;

std::atomic<Svuotamento> svuotamento{nullptr};
static_assert(std::atomic<Svuotamento>::is_always_lock_free, "read by a signal handler");

// How long the way out waits for a paused terminal to take its bytes.
constexpr long ATTESA_USCITA_MS = 150;

// The ordinary writes: they wait for a paused terminal as long as it takes.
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

long millisecondi() noexcept {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Async-signal-safe, and bounded: what the terminal has not taken within
// ATTESA_USCITA_MS is dropped.
void scriviEntroIlLimite(const char* p, std::size_t n) noexcept {
  if (fdUscita < 0) return;
  const long fine = millisecondi() + ATTESA_USCITA_MS;
  while (n > 0) {
    const ssize_t w = ::write(fdUscita, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w == 0 || errno != EAGAIN) return;
    const long resta = fine - millisecondi();
    if (resta <= 0) return;
    pollfd q{fdUscita, POLLOUT, 0};
    if (::poll(&q, 1, static_cast<int>(resta)) <= 0 && errno != EINTR) return;
  }
}

void scriviSequenza(const char* seq, volatile std::sig_atomic_t& lunghezza) noexcept {
  if (const std::size_t n = static_cast<std::size_t>(lunghezza); n > 0) scriviEntroIlLimite(seq, n);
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
    if (fd >= 0) fdUscita = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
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
  modo.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  modo.c_cc[VMIN] = 1;
  modo.c_cc[VTIME] = 0;
  crudo = modo;
  salvatoValido = 1;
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

namespace {

template <std::size_t N>
void imposta(char (&dove)[N], volatile std::sig_atomic_t& lunghezza,
             std::string_view seq) noexcept {
  lunghezza = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::size_t n = seq.size() < N ? seq.size() : N;
  std::memcpy(dove, seq.data(), n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  lunghezza = static_cast<std::sig_atomic_t>(n);
}

}  // namespace

void impostaSequenzaUscita(std::string_view seq) noexcept { imposta(uscita, lunghezzaUscita, seq); }

void impostaSequenzaRipresa(std::string_view seq) noexcept {
  imposta(ripresa, lunghezzaRipresa, seq);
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
  tty::scriviSequenza(tty::uscita, tty::lunghezzaUscita);
  tty::lunghezzaUscita = 0;
  if (tty::salvatoValido) {
    tty::salvatoValido = 0;
    ::tcsetattr(t, TCSANOW, &tty::salvato);
  }
}

void cediTerminale() noexcept {
  // What was printed is on the screen before the program stops.
  tty::svuotaUscitaProgramma();
  const int t = tty::fd;
  if (t < 0) return;
  tty::sospesoValido = ::tcgetattr(t, &tty::sospeso) == 0;
  tty::scriviSequenza(tty::uscita, tty::lunghezzaUscita);
  if (tty::salvatoValido) ::tcsetattr(t, TCSANOW, &tty::salvato);
}

void riprendiTerminale() noexcept {
  const int t = tty::fd;
  if (t < 0) return;
  if (tty::sospesoValido) {
    ::tcsetattr(t, TCSANOW, &tty::sospeso);
    tty::sospesoValido = 0;
  } else if (tty::salvatoValido) {
    ::tcsetattr(t, TCSANOW, &tty::crudo);
  }
  if (tty::lunghezzaUscita > 0) tty::scriviSequenza(tty::ripresa, tty::lunghezzaRipresa);
}

}  // namespace pareggio
