// Running the release program for a dialogue test.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "dialogo_modello.h"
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

// Types the worked example's answers as a person would: each line once its
// prompt is there, whole or one key at a time; what is printed up to each
// prompt must be exactly the prompts so far.
inline void digitaEsempioAiPrompt(prova::Processo& p, bool unTastoAllaVolta) {
  const std::string righe[] = {"1",  "50", "1", "2",   "70", "1", "3",
                               "90", "1",  "4", "110", "0",  "30"};
  std::string visto = "Acquisizione dati";
  int i = 0;
  for (const std::string& riga : righe) {
    visto += i / 3 < 4 ? (i % 3 == 0   ? domandaX(i / 3)
                          : i % 3 == 1 ? domandaY(i / 3)
                                       : domandaAncora)
                       : domandaPrezzo;
    ASSERT_TRUE(p.attendi(p.inUscita(visto))) << p.stdoutTesto();
    EXPECT_EQ(p.stdoutTesto(), visto);
    if (unTastoAllaVolta)
      for (const char c : riga + "\n") p.scrivi(std::string(1, c));
    else p.scrivi(riga + "\n");
    ++i;
  }
}

inline bool stessoModo(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

}  // namespace dialogo
