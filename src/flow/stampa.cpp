// The output buffer. Two counters describe it: `pieno`, the bytes appended,
// and `scritti`, how many of them have reached standard output. Only the
// main flow moves `pieno`; a signal handler may only write bytes out and
// move `scritti`, so a handler that runs in the middle of an append sees
// the text before it, never half of it.
//
// A write of the main flow runs with signals blocked, so that a handler
// cannot run between the write and the update of `scritti` and write the
// same bytes a second time. It waits for room first with signals open (and
// writes no more than a pipe takes at once), so that output nobody reads
// keeps no signal from ending the program.
#include "flow/stampa.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "console/segnali.h"

namespace pareggio {

namespace {

constexpr int USCITA = STDOUT_FILENO;
// Large enough that a 32 767-point run writes about a hundred times.
constexpr std::size_t CAPIENZA = std::size_t{1} << 16;
// What a pipe takes in one write once poll says it has room.
constexpr std::size_t PEZZO = PIPE_BUF;

// Zero-initialised, so it costs nothing until it is written into.
char buffer[CAPIENZA];
std::atomic<std::size_t> pieno{0};
std::atomic<std::size_t> scritti{0};
static_assert(std::atomic<std::size_t>::is_always_lock_free,
              "counters shared with a signal handler");

// A regular file or a device that is not a terminal (/dev/null) takes any
// write at once: no wait for room, one write for the whole buffer.
std::atomic<bool> senzaAttesa{false};

bool prendeTutto() noexcept {
  struct stat st {};
  bool tutto = false;
  if (::fstat(USCITA, &st) == 0)
    tutto = S_ISREG(st.st_mode) || (S_ISCHR(st.st_mode) && !::isatty(USCITA));
  senzaAttesa.store(tutto, std::memory_order_relaxed);
  return tutto;
}

// Set when a write of the output failed: the run must not end as a success.
bool perduta = false;

// Waits until standard output takes a write, at most `ms` (-1: no limit).
// False on the timeout.
bool attendiSpazio(int ms) noexcept {
  pollfd p{USCITA, POLLOUT, 0};
  return ::poll(&p, 1, ms) != 0;  // an error or EINTR: let the write tell
}

enum class Esito { altro, attesa, fine };

// One write with signals blocked. Once everything is out (or lost to a
// write error) the buffer starts again from its head.
Esito scriviUnaVolta(bool tutto) noexcept {
  const SegnaliTrattenuti trattenuti;
  const std::size_t da = scritti.load();
  const std::size_t a = pieno.load();
  if (da < a) {
    const std::size_t n = tutto ? a - da : std::min(a - da, PEZZO);
    const ssize_t w = ::write(USCITA, buffer + da, n);
    if (w > 0) {
      scritti.store(da + static_cast<std::size_t>(w));
    } else if (w < 0 && errno == EINTR) {
      return Esito::altro;
    } else if (w < 0 && errno == EAGAIN) {
      return Esito::attesa;
    } else {
      // The output is gone: what is left cannot be written, and the run
      // ends as a failure.
      perduta = true;
      scritti.store(a);
    }
  }
  if (scritti.load() < pieno.load()) return Esito::altro;
  scritti.store(0);
  pieno.store(0);
  return Esito::fine;
}

void accoda(const char* testo, std::size_t n) noexcept {
  while (n > 0) {
    const std::size_t da = pieno.load(std::memory_order_relaxed);
    if (da == CAPIENZA) {
      svuotaStampa();
      continue;
    }
    const std::size_t k = std::min(n, CAPIENZA - da);
    std::memcpy(buffer + da, testo, k);
    pieno.store(da + k, std::memory_order_release);
    testo += k;
    n -= k;
  }
}

long millisecondiDa(const timespec& inizio) noexcept {
  timespec ora{};
  ::clock_gettime(CLOCK_MONOTONIC, &ora);
  return (ora.tv_sec - inizio.tv_sec) * 1000L + (ora.tv_nsec - inizio.tv_nsec) / 1000000L;
}

}  // namespace

void stampa(std::string_view testo) noexcept { accoda(testo.data(), testo.size()); }

void stampaIntero(std::int32_t valore) noexcept {
  char cifre[16];
  const auto r = std::to_chars(cifre, cifre + sizeof cifre, valore);
  accoda(cifre, static_cast<std::size_t>(r.ptr - cifre));
}

void stampaFormato(const char* formato, ...) noexcept {
  std::va_list argomenti;
  va_start(argomenti, formato);
  // Straight into the buffer when it fits, else once more after a flush.
  for (int tentativo = 0; tentativo < 2; ++tentativo) {
    const std::size_t da = pieno.load(std::memory_order_relaxed);
    const std::size_t spazio = CAPIENZA - da;
    std::va_list copia;
    va_copy(copia, argomenti);
    const int n = std::vsnprintf(buffer + da, spazio, formato, copia);
    va_end(copia);
    if (n < 0) break;
    if (static_cast<std::size_t>(n) < spazio) {
      pieno.store(da + static_cast<std::size_t>(n), std::memory_order_release);
      break;
    }
    if (tentativo == 0 && da > 0) {
      svuotaStampa();
      continue;
    }
    // Longer than the whole buffer: formatted apart.
    const auto lungo =
        std::unique_ptr<char[]>(new (std::nothrow) char[static_cast<std::size_t>(n) + 1]);
    if (lungo) {
      std::vsnprintf(lungo.get(), static_cast<std::size_t>(n) + 1, formato, argomenti);
      accoda(lungo.get(), static_cast<std::size_t>(n));
    }
    break;
  }
  va_end(argomenti);
}

void svuotaStampa() noexcept {
  if (pieno.load(std::memory_order_relaxed) == 0) return;
  const bool tutto = prendeTutto();
  for (;;) {
    if (!tutto) attendiSpazio(-1);
    Esito e = scriviUnaVolta(tutto);
    while (e == Esito::attesa) {
      attendiSpazio(-1);
      e = scriviUnaVolta(tutto);
    }
    if (e == Esito::fine) return;
  }
}

bool stampaPerduta() noexcept { return perduta; }

void erroreDiScrittura(const char* programma) noexcept {
  std::fprintf(stderr, "%s: errore di scrittura sullo standard output\n", programma);
}

void svuotaStampaDalSegnale() noexcept {
  // With the terminal's own bound (tty.h), the way out stays within half a
  // second.
  constexpr long LIMITE_MS = 300;
  const int erroreSalvato = errno;
  timespec inizio{};
  ::clock_gettime(CLOCK_MONOTONIC, &inizio);
  const bool tutto = senzaAttesa.load(std::memory_order_relaxed);
  for (;;) {
    const std::size_t da = scritti.load();
    const std::size_t a = pieno.load(std::memory_order_acquire);
    if (da >= a) break;
    const long resta = LIMITE_MS - millisecondiDa(inizio);
    if (resta <= 0) break;
    if (!tutto && !attendiSpazio(static_cast<int>(resta))) break;
    const ssize_t w = ::write(USCITA, buffer + da, std::min(a - da, PEZZO));
    if (w > 0) {
      scritti.store(da + static_cast<std::size_t>(w));
      continue;
    }
    if (w < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    break;
  }
  errno = erroreSalvato;
}

}  // namespace pareggio
