// Input that never ends and never makes the program wait: /dev/zero, an
// endless number, a huge file of blanks or of unreadable lines, a pipe that
// is always full; and, for input that makes it print without end, standard
// output that nobody reads. Whatever the program is busy with, a signal
// from outside ends it at once, by that signal, with the terminal back
// where there is one; and however long one number is, the memory it takes
// stays small.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogo_esecuzione.h"
#include "lanciatore.h"
#include "processo.h"

namespace {

using namespace std::chrono_literals;

struct Sorgente {
  const char* nome;
  const char* modo;   // the launcher's mode, before its '='
  std::string testo;  // what the mode repeats; empty: the path is /dev/zero
};

const Sorgente SORGENTI[] = {
    {"zeri", "file", ""},
    {"cifreSenzaFine", "senzaFine", "1111111111111111"},
    {"zeriInTestaSenzaFine", "senzaFine", "0000000000000000"},
    {"fileDiSpazi", "enorme", " \t \n"},
    // Long lines, so that their prompts are a small part of what flows.
    {"fileIlleggibile", "enorme", std::string(2000, 'z') + "\n"},
    {"tuboSemprePieno", "senzaFine", "  \n "},
};

struct Segnale {
  const char* nome;
  int numero;
};

const Segnale SEGNALI[] = {
    {"term", SIGTERM}, {"int", SIGINT}, {"hup", SIGHUP}, {"quit", SIGQUIT}, {"alrm", SIGALRM},
};

enum class Programma { pareggio, pareggioSulTerminale, pareggioPng };

const char* nome(Programma p) {
  switch (p) {
    case Programma::pareggio: return "pareggio";
    case Programma::pareggioSulTerminale: return "pareggioSulTerminale";
    case Programma::pareggioPng: return "png";
  }
  return "?";
}

struct Caso {
  Sorgente sorgente;
  Segnale segnale;
  Programma programma;
  bool uscitaPiena = false;  // standard output a pipe that nobody reads
  std::string nome() const {
    return std::string(sorgente.nome) + (uscitaPiena ? "UscitaPiena" : "") + "_" + segnale.nome +
           "_" + ::nome(programma);
  }
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome(); }
};

// Lines that cannot be read, each answered with a prompt.
const Sorgente RIGHE_ILLEGGIBILI = {"righeIlleggibili", "senzaFine", "x\n"};

// A number from a /proc/PID file: the value after `chiave` (e.g. "rchar:").
std::optional<long long> daProc(pid_t pid, const char* file, const std::string& chiave) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  for (std::string riga; std::getline(in, riga);)
    if (riga.rfind(chiave, 0) == 0) return std::stoll(riga.substr(chiave.size()));
  return std::nullopt;
}

// The process's state letter (R, S, T, ...).
char statoDi(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string tutto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto chiusa = tutto.rfind(')');
  return chiusa == std::string::npos || chiusa + 2 >= tutto.size() ? '?' : tutto[chiusa + 2];
}

class SenzaFine : public testing::TestWithParam<Caso> {};

TEST_P(SenzaFine, IlSegnaleLaFinisceSubito) {
  const Caso& c = GetParam();
  const prova::CartellaTemporanea cartella;
  std::string percorso = "/dev/zero";
  if (!c.sorgente.testo.empty()) {
    percorso = cartella.percorso() + "/testo";
    std::ofstream(percorso, std::ios::binary) << c.sorgente.testo;
  }
  const bool png = c.programma == Programma::pareggioPng;
  const bool terminale = c.programma == Programma::pareggioSulTerminale;
  prova::Opzioni o;
  o.argv = prova::avvio::comando(prova::programma(png ? "pareggio-png" : "pareggio"));
  if (png) o.argv.push_back(cartella.percorso());
  o.ambiente[prova::avvio::VARIABILE] = std::string(c.sorgente.modo) + "=" + percorso;
  if (c.uscitaPiena) o.ambiente[prova::avvio::USCITA_PIENA] = "1";
  o.senzaTerminale = !terminale;
  prova::Processo p(std::move(o));
  std::optional<dialogo::AltroCapo> capo;
  if (terminale) capo.emplace(p);
  const pid_t pid = p.pid();

  // Well into the input: far more read than one buffer, and more than the
  // memory bound below, so that a number kept whole would break it.
  constexpr long long LIMITE_KB = prova::SANITIZZATO ? 64 * 1024 : 8 * 1024;
  constexpr long long LETTI = 3 * LIMITE_KB * 1024;
  // With output that nobody reads: three quarters of what the pipe holds
  // are written (how much more fits depends on how the writes share its
  // pages), and from there the output can only wait for room, which never
  // comes, in the program or in its handler.
  const auto avanti = [&] {
    if (c.uscitaPiena) return daProc(pid, "io", "wchar:").value_or(0) >= 49152;
    return daProc(pid, "io", "rchar:").value_or(0) >= LETTI;
  };
  ASSERT_TRUE(p.attendi([&] { return avanti() || !p.inCorso(); }, 20s));
  ASSERT_TRUE(p.inCorso()) << "ended by itself, status " << p.stato().value_or(-1);

  // Stopped, so that the signal finds it in the middle of its work once it
  // runs again, and so that the time measured is the way out alone.
  ::kill(pid, SIGSTOP);
  ASSERT_TRUE(prova::attendi([&] { return statoDi(pid) == 'T'; }, 5s));
  const long long picco = daProc(pid, "status", "VmHWM:").value_or(-1);
  EXPECT_GT(picco, 0);
  EXPECT_LT(picco, LIMITE_KB) << "kB of peak memory";

  ::kill(pid, c.segnale.numero);
  const auto inizio = std::chrono::steady_clock::now();
  ::kill(pid, SIGCONT);
  p.attendi([&] { return !p.inCorso(); }, 10s);
  const auto durata = std::chrono::steady_clock::now() - inizio;
  ASSERT_FALSE(p.inCorso()) << "still running after " << c.segnale.nome;
  EXPECT_EQ(p.stato(), 128 + c.segnale.numero);
  EXPECT_LT(durata, 500ms) << std::chrono::duration_cast<std::chrono::milliseconds>(durata).count()
                           << " ms";
  if (terminale) {
    EXPECT_TRUE(dialogo::stessoModo(capo->modo(), p.modoIniziale()))
        << "the terminal's mode changed";
  }
}

std::vector<Caso> tutti() {
  std::vector<Caso> v;
  for (const Sorgente& s : SORGENTI)
    for (const Segnale& g : SEGNALI)
      for (Programma p :
           {Programma::pareggio, Programma::pareggioSulTerminale, Programma::pareggioPng})
        v.push_back({s, g, p});
  for (const Segnale& g : SEGNALI)
    for (Programma p :
         {Programma::pareggio, Programma::pareggioSulTerminale, Programma::pareggioPng})
      v.push_back({RIGHE_ILLEGGIBILI, g, p, true});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Ostile, SenzaFine, testing::ValuesIn(tutti()),
                         [](const auto& info) { return info.param.nome(); });

}  // namespace
