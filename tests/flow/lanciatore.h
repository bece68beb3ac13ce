// Standard input as a parent may leave it, for end-to-end runs: the test
// program starts itself with PAREGGIO_PROVA_AVVIO set, and before main it
// prepares descriptor 0 and execs the program named after it on its command
// line. The harness (processo.h) starts it like any program.
//   file=PATH     standard input is the file
//   tubo=PATH     a pipe that carries the file's first half at once and the
//                 rest 0.5 s later, left non-blocking
//   meta=PATH     a pipe that carries the file's first half and then
//                 nothing, kept open until the program ends
//   nonbloccante  the inherited standard input (the terminal), made
//                 non-blocking
//   senzaFine=PATH  a pipe that a helper keeps full with the file's text,
//                 over and over, for as long as the program lives
//   enorme=PATH   a regular file holding the file's text over and over for
//                 32 MiB, then a hole of 1 TiB that reads as zero bytes
// With PAREGGIO_PROVA_USCITA=PATH set too, standard output is that file,
// created or emptied: a file takes every write at once. With
// PAREGGIO_PROVA_USCITA_PIENA set, standard output is a pipe that nobody
// reads, kept open until the program ends.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace prova::avvio {

inline constexpr const char* VARIABILE = "PAREGGIO_PROVA_AVVIO";
inline constexpr const char* USCITA = "PAREGGIO_PROVA_USCITA";
inline constexpr const char* USCITA_PIENA = "PAREGGIO_PROVA_USCITA_PIENA";

// The command line that runs `programma` through this test program; the
// mode goes in the environment as VARIABILE.
inline std::vector<std::string> comando(const std::string& programma) {
  char proprio[4096];
  const ssize_t n = ::readlink("/proc/self/exe", proprio, sizeof proprio - 1);
  return {std::string(proprio, n > 0 ? static_cast<std::size_t>(n) : 0), programma};
}

// A file's whole contents.
inline std::string contenuto(const std::string& percorso) {
  std::ifstream in(percorso, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace dettaglio {

inline void scriviTutto(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// The text over and over, cut at n bytes.
inline std::string ripetuto(const std::string& testo, std::size_t n) {
  if (testo.empty()) std::_Exit(127);
  std::string s;
  while (s.size() < n) s += testo;
  s.resize(n);
  return s;
}

inline void nonBloccante(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

[[noreturn]] inline void eseguiProgramma() {
  std::istringstream riga(contenuto("/proc/self/cmdline"));
  std::vector<std::string> argomenti;
  for (std::string a; std::getline(riga, a, '\0');) argomenti.push_back(a);
  std::vector<char*> argv;
  for (std::size_t i = 1; i < argomenti.size(); ++i) argv.push_back(argomenti[i].data());
  argv.push_back(nullptr);
  if (argv.size() > 1) ::execv(argv[0], argv.data());
  std::_Exit(127);
}

// Standard input a pipe that a helper process feeds with `nutri`, given the
// pipe's write end; the helper is gone with the program it feeds.
template <typename Nutri>
void daTubo(Nutri nutri) {
  int tubo[2];
  if (::pipe(tubo) != 0) std::_Exit(127);
  const pid_t programma = ::getpid();
  if (::fork() == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != programma) std::_Exit(0);
    ::close(tubo[0]);
    nutri(tubo[1]);
    std::_Exit(0);
  }
  ::close(tubo[1]);
  if (::dup2(tubo[0], 0) != 0) std::_Exit(127);
  ::close(tubo[0]);
}

inline bool prepara() {
  const char* v = std::getenv(VARIABILE);
  if (!v) return false;
  const std::string modo(v);
  ::unsetenv(VARIABILE);
  if (modo.rfind("file=", 0) == 0) {
    const int fd = ::open(modo.c_str() + 5, O_RDONLY);
    if (fd < 0 || ::dup2(fd, 0) != 0) std::_Exit(127);
    ::close(fd);
  } else if (modo.rfind("tubo=", 0) == 0) {
    const std::string testo = contenuto(modo.substr(5));
    daTubo([&](int fd) {
      const std::size_t meta = testo.size() / 2;
      scriviTutto(fd, testo.data(), meta);
      ::usleep(500000);
      scriviTutto(fd, testo.data() + meta, testo.size() - meta);
      std::_Exit(0);
    });
    nonBloccante(0);
  } else if (modo.rfind("meta=", 0) == 0) {
    const std::string testo = contenuto(modo.substr(5));
    daTubo([&](int fd) {
      scriviTutto(fd, testo.data(), testo.size() / 2);
      for (;;) ::pause();
    });
  } else if (modo.rfind("senzaFine=", 0) == 0) {
    const std::string pezzo = ripetuto(contenuto(modo.substr(10)), 1 << 16);
    daTubo([&](int fd) {
      for (;;) scriviTutto(fd, pezzo.data(), pezzo.size());
    });
  } else if (modo.rfind("enorme=", 0) == 0) {
    const std::string pezzo = ripetuto(contenuto(modo.substr(7)), 1 << 20);
    const int fd = ::memfd_create("enorme", 0);
    if (fd < 0) std::_Exit(127);
    for (int i = 0; i < 32; ++i) scriviTutto(fd, pezzo.data(), pezzo.size());
    if (::ftruncate(fd, off_t{1} << 40) != 0 || ::lseek(fd, 0, SEEK_SET) != 0 || ::dup2(fd, 0) != 0)
      std::_Exit(127);
    ::close(fd);
  } else if (modo == "nonbloccante") {
    nonBloccante(0);
  } else {
    std::_Exit(127);
  }
  if (const char* u = std::getenv(USCITA)) {
    const int fd = ::open(u, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, 1) != 1) std::_Exit(127);
    ::close(fd);
    ::unsetenv(USCITA);
  }
  if (std::getenv(USCITA_PIENA)) {
    int tubo[2];
    if (::pipe(tubo) != 0 || ::dup2(tubo[1], 1) != 1) std::_Exit(127);
    const pid_t programma = ::getpid();
    if (::fork() == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != programma) std::_Exit(0);
      for (;;) ::pause();  // holds the read end, and reads nothing
    }
    ::close(tubo[0]);
    ::close(tubo[1]);
    ::unsetenv(USCITA_PIENA);
  }
  eseguiProgramma();
}

// Runs before main in the started copy; nothing in the test program itself.
inline const bool avviato = prepara();

}  // namespace dettaglio

}  // namespace prova::avvio
