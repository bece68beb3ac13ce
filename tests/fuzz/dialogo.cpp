// The whole console dialogue: arbitrary bytes as standard input, through
// the text phase to the report. A run may end only in the complete report or
// in one of the three fault messages, and never prints an undefined value.
//
// The program ends itself on a fault (cleanup, message, exit status 1), so
// every input runs in a forked child with a time limit. The child copies its
// coverage counters back to the parent through shared memory before it
// ends, so libFuzzer still learns which paths each input reached.
#include <fcntl.h>
#include <poll.h>
#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "flow/fasi.h"
#include "flow/pareggio.h"
#include "supporto/copertura.h"

// The program's own exits are linked to these (-Wl,--wrap): in the child
// they first hand the coverage back.
extern "C" [[noreturn]] void __real__Exit(int stato);
extern "C" [[noreturn]] void __real__exit(int stato);

namespace {

using namespace std::chrono_literals;

constexpr auto limiteTempo = 10s;
constexpr std::string_view inizio = "Acquisizione dati";
constexpr std::string_view fineReport = "Premi un tasto per terminare\n";
constexpr std::array<std::string_view, 3> guasti = {
    "Floating point error: Domain.\n",
    "Floating point error: Divide by 0.\n",
    "Floating point error: Overflow.\n",
};

bool nelFiglio = false;

[[noreturn]] void fineFiglio(int stato) noexcept {
  std::fflush(nullptr);
  copertura::salva();
  __real__exit(stato);
}

// An exit() in the child: hand the coverage back and end before libFuzzer's
// own exit handler takes it for a crash of the fuzz target.
void allUscita(int stato, void*) { fineFiglio(stato); }

int nuovoFile(const char* nome) {
  int fd = ::memfd_create(nome, MFD_CLOEXEC);
  if (fd < 0) {
    std::perror("memfd_create");
    std::abort();
  }
  return fd;
}

std::string contenuto(int fd) {
  std::string s;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return s;
  s.resize(static_cast<std::size_t>(st.st_size));
  std::size_t letti = 0;
  while (letti < s.size()) {
    ssize_t n = ::pread(fd, s.data() + letti, s.size() - letti, static_cast<off_t>(letti));
    if (n <= 0) break;
    letti += static_cast<std::size_t>(n);
  }
  s.resize(letti);
  return s;
}

[[noreturn]] void esegui(int in, int out, int err) {
  nelFiglio = true;
  // No controlling terminal: the dialogue must not touch the developer's.
  ::setsid();
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  // A sanitizer report here is judged by the parent, from the child's stderr.
  __sanitizer_set_death_callback(nullptr);
  ::on_exit(allUscita, nullptr);
  pareggio::preparaUscite("pareggio");
  pareggio::StatoRun s;
  pareggio::faseTestuale(s);
  fineFiglio(0);
}

// Waits for the child at most limiteTempo; false if it did not end.
bool attendi(pid_t pid, int* stato) {
  auto fine = std::chrono::steady_clock::now() + limiteTempo;
  int pfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    pid_t r = ::waitpid(pid, stato, WNOHANG);
    if (r == pid) break;
    auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
        fine - std::chrono::steady_clock::now());
    if (resto.count() <= 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, stato, 0);
      if (pfd >= 0) ::close(pfd);
      return false;
    }
    if (pfd >= 0) {
      pollfd p{pfd, POLLIN, 0};
      ::poll(&p, 1, static_cast<int>(resto.count()));  // EINTR: look again
    } else {
      ::usleep(200);
    }
  }
  if (pfd >= 0) ::close(pfd);
  return true;
}

[[noreturn]] void fallisci(std::string_view perche, const std::string& out,
                           const std::string& err) {
  constexpr std::size_t coda = 2000;
  std::string_view o(out);
  if (o.size() > coda) o.remove_prefix(o.size() - coda);
  std::fprintf(stderr, "\n*** %.*s\n--- end of stdout:\n%.*s\n--- stderr:\n%s\n---\n",
               static_cast<int>(perche.size()), perche.data(), static_cast<int>(o.size()), o.data(),
               err.c_str());
  std::abort();
}

bool contiene(std::string_view s, std::string_view t) {
  return s.find(t) != std::string_view::npos;
}

}  // namespace

extern "C" [[noreturn]] void __wrap__Exit(int stato) {
  if (nelFiglio) fineFiglio(stato);
  __real__Exit(stato);
}

extern "C" [[noreturn]] void __wrap__exit(int stato) {
  if (nelFiglio) fineFiglio(stato);
  __real__exit(stato);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  copertura::prepara();
  int in = nuovoFile("stdin"), out = nuovoFile("stdout"), err = nuovoFile("stderr");
  for (std::size_t scritti = 0; scritti < n;) {
    ssize_t k = ::write(in, dati + scritti, n - scritti);
    if (k <= 0) std::abort();
    scritti += static_cast<std::size_t>(k);
  }
  ::lseek(in, 0, SEEK_SET);

  std::fflush(nullptr);  // nothing buffered here may reach the child's output
  pid_t pid = ::fork();
  if (pid < 0) std::abort();
  if (pid == 0) esegui(in, out, err);

  int stato = 0;
  bool finito = attendi(pid, &stato);
  std::string o = contenuto(out), e = contenuto(err);
  ::close(in);
  ::close(out);
  ::close(err);
  if (!finito) fallisci("the dialogue did not end within the time limit", o, e);
  if (WIFSIGNALED(stato)) fallisci("the dialogue ended by a signal", o, e);
  copertura::riporta();

  if (contiene(o, "nan") || contiene(o, "inf")) fallisci("an undefined value was printed", o, e);
  if (!o.starts_with(inizio)) fallisci("the dialogue did not start as it should", o, e);
  switch (WEXITSTATUS(stato)) {
    case 0:
      if (!e.empty()) fallisci("the report left text on stderr", o, e);
      if (!o.ends_with(fineReport)) fallisci("the report is incomplete", o, e);
      break;
    case 1: {
      bool noto = false;
      for (auto g : guasti) noto = noto || e == g;
      if (!noto) fallisci("exit status 1 without exactly one fault message", o, e);
      break;
    }
    default: fallisci("an exit status other than 0 or 1", o, e);
  }
  return 0;
}
