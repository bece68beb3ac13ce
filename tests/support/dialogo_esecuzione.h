// Running the release program for a dialogue test.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "processo.h"

namespace dialogo {

using namespace std::chrono_literals;

// Typed on its terminal (stdin is the terminal), or piped in.
inline prova::Opzioni sulTerminale() {
  prova::Opzioni o;
  o.argv = {prova::programma("pareggio")};
  return o;
}

inline prova::Opzioni daPipe(std::string testo, bool conTerminale) {
  prova::Opzioni o = sulTerminale();
  o.stdinTesto = std::move(testo);
  o.senzaTerminale = !conTerminale;
  return o;
}

// After the report's key the chart phase may show its charts on the
// terminal and wait for keys too: press keys until the program ends.
inline std::optional<int> finisci(prova::Processo& p) {
  const auto finito = p.finito();
  p.attendi(
      [&] {
        p.scrivi("q");
        return p.attendi(finito, 100ms);
      },
      10s);
  p.attendi(finito, 5s);
  return p.stato();
}

// The terminal's mode as the program sees it: the far end reads the same.
inline termios modo(int master) {
  termios t{};
  ::tcgetattr(master, &t);
  return t;
}
inline termios modo(const prova::Processo& p) { return modo(p.master()); }

// A second hold on the terminal's far end, so that its mode can still be
// read once the program has ended and the harness has let go of its own.
class AltroCapo {
 public:
  explicit AltroCapo(const prova::Processo& p) : fd_(::dup(p.master())) {}
  ~AltroCapo() { ::close(fd_); }
  AltroCapo(const AltroCapo&) = delete;
  AltroCapo& operator=(const AltroCapo&) = delete;
  termios modo() const { return dialogo::modo(fd_); }

 private:
  int fd_;
};

// The report's key wait as a person meets it: it holds with nothing more
// printed, in a mode that takes one key without echo and without Enter,
// signals still on; then a key, which it must not echo. "" when all that
// holds, else what did not.
inline std::string attesaDelTasto(prova::Processo& p) {
  const std::string prima = p.stdoutTesto();
  p.attendi(prova::mai, 300ms);
  if (!p.inCorso()) return "it did not wait for the key";
  if (p.stdoutTesto() != prima) return "more printed before the key";
  const termios t = modo(p);
  if (t.c_lflag & ICANON) return "the wait is in line mode";
  if (t.c_lflag & ECHO) return "the wait echoes";
  if (!(t.c_lflag & ISIG)) return "the wait takes no signals";
  p.svuotaTerminale();
  p.scrivi("k");
  p.attendi(prova::mai, 200ms);
  if (p.terminale().starts_with("k")) return "the key was echoed";
  return "";
}

inline bool stessoModo(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

}  // namespace dialogo
