// The rule for output, end to end on the release program: everything
// printed is on standard output before the program waits for anything and
// before it ends in any way, however the writes are gathered.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <ostream>
#include <random>
#include <string>

#include "dialogo_modello.h"
#include "lanciatore.h"
#include "processo.h"

namespace {

using namespace std::chrono_literals;
using namespace dialogo;

// Text as the terminal shows it: each line break turned into CR LF.
std::string sulloSchermo(std::string s) {
  for (std::size_t i = 0; (i = s.find('\n', i)) != std::string::npos; i += 2)
    s.replace(i, 1, "\r\n");
  return s;
}

// Every prompt must be on the terminal before the answer is typed: the
// answer is typed only once the prompt is there, so a prompt kept back
// while the program waits for its answer stops the dialogue.
TEST(Uscita, OgniDomandaPrimaDellaRisposta) {
  prova::Opzioni o;
  o.argv = {prova::programma("pareggio")};
  o.stdoutSulTerminale = true;
  prova::Processo p(std::move(o));
  ASSERT_TRUE(p.attendi(p.alTerminale("Acquisizione dati"), 5s));
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(p.attendi(p.alTerminale(sulloSchermo(domandaX(i))), 5s)) << i;
    p.scrivi(esempio[static_cast<std::size_t>(i)].first + "\n");
    ASSERT_TRUE(p.attendi(p.alTerminale(sulloSchermo(domandaY(i))), 5s)) << i;
    p.scrivi(esempio[static_cast<std::size_t>(i)].second + "\n");
    ASSERT_TRUE(p.attendi(p.alTerminale(sulloSchermo(domandaAncora)), 5s)) << i;
    p.scrivi(i < 3 ? "1\n" : "0\n");
  }
  // An unreadable price is asked for again: the second prompt too comes
  // before the wait.
  ASSERT_TRUE(p.attendi(p.alTerminale(sulloSchermo(domandaPrezzo)), 5s));
  p.scrivi("x\n");
  ASSERT_TRUE(p.attendi(p.alTerminale(sulloSchermo(domandaPrezzo)), 5s));
  p.scrivi("30\n");
  EXPECT_TRUE(p.attendi(p.alTerminale(sulloSchermo(attesaTasto)), 5s));
}

// n points, each answered 1.
std::string puntiAperti(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += std::to_string(i % 100 + 1) + "\n" + std::to_string(20 * (i % 100 + 1) + 30 + i % 7) +
         "\n1\n";
  return s;
}

// The most points a run takes; after the last the price follows.
constexpr int MAX_PUNTI = 32767;

prova::Opzioni daFile(const std::string& percorso) {
  prova::Opzioni o;
  o.argv = prova::avvio::comando(prova::programma("pareggio"));
  o.ambiente[prova::avvio::VARIABILE] = "file=" + percorso;
  o.senzaTerminale = true;
  return o;
}

// Interrupted at random moments, a run of 32 767 points has written a
// prefix of its whole transcript: nothing lost from the middle, nothing
// written twice.
TEST(Uscita, InterrottaNeScriveUnPrefisso) {
  const prova::CartellaTemporanea cartella;
  const std::string file = cartella.percorso() + "/dialogo";
  std::ofstream(file, std::ios::binary) << puntiAperti(MAX_PUNTI) << "30\n";

  prova::Processo intera(daFile(file));
  intera.attendi(intera.finito(), 60s);
  ASSERT_EQ(intera.stato(), 1);
  const std::string tutto = intera.stdoutTesto();
  ASSERT_TRUE(tutto.ends_with(attesaTasto + erroreGrafico)) << tutto.substr(tutto.size() - 200);

  std::mt19937 caso(11);
  const int segnali[] = {SIGINT, SIGTERM, SIGHUP};
  for (int prova = 0; prova < 12; ++prova) {
    prova::Processo p(daFile(file));
    ASSERT_TRUE(p.attendi(p.inUscita("Acquisizione dati"), 10s));
    p.attendi(prova::mai,
              std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(caso)));
    const int sig = segnali[prova % 3];
    p.segnale(sig);
    p.attendi(p.finito(), 30s);
    const auto stato = p.stato();
    ASSERT_TRUE(stato.has_value());
    if (*stato == 1) continue;  // it had finished before the signal
    EXPECT_EQ(*stato, 128 + sig);
    const std::string& uscita = p.stdoutTesto();
    EXPECT_TRUE(tutto.starts_with(uscita))
        << "signal " << sig << ": " << uscita.size()
        << " bytes, not a prefix; from the first difference: "
        << uscita.substr(
               std::mismatch(uscita.begin(), uscita.end(), tutto.begin()).first - uscita.begin(),
               120);
  }
}

// Standard output a file, which takes every write at once. A signal from
// outside, sent while the run reads and prints (input that pauses half-way,
// tubo) or while it waits for input that never comes (meta), ends it by
// that signal with a prefix of its transcript in the file; in the wait,
// with everything printed before it.
TEST(Uscita, InUnFileIlSegnaleNeLasciaUnPrefisso) {
  const prova::CartellaTemporanea cartella;
  const std::string file = cartella.percorso() + "/dialogo";
  const std::string uscita = cartella.percorso() + "/uscita";
  std::ofstream(file, std::ios::binary) << puntiAperti(4000) << "30\n";

  prova::Processo intera(daFile(file));
  intera.attendi(intera.finito(), 60s);
  ASSERT_EQ(intera.stato(), 1);
  const std::string tutto = intera.stdoutTesto();

  std::mt19937 caso(7);
  const int segnali[] = {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGRTMIN + 3};
  for (int prova = 0; prova < 12; ++prova) {
    const int sig = segnali[prova % 6];
    const bool nellAttesa = prova >= 6;
    prova::Opzioni o = daFile(file);
    o.ambiente[prova::avvio::VARIABILE] = (nellAttesa ? "meta=" : "tubo=") + file;
    o.ambiente[prova::avvio::USCITA] = uscita;
    prova::Processo p(o);
    p.attendi(prova::mai, nellAttesa ? 200ms
                                     : std::chrono::milliseconds(
                                           std::uniform_int_distribution<int>(0, 5)(caso)));
    p.segnale(sig);
    ASSERT_TRUE(p.attendi(p.finito(), 30s)) << "signal " << sig << " did not end the run";
    EXPECT_EQ(p.stato(), 128 + sig) << "signal " << sig;
    const std::string scritto = prova::avvio::contenuto(uscita);
    EXPECT_TRUE(tutto.starts_with(scritto))
        << "signal " << sig << ": " << scritto.size() << " bytes, not a prefix";
    // Waiting for the second half, it had printed the prompts of the first.
    if (nellAttesa) {
      EXPECT_GT(scritto.size(), tutto.size() / 3) << "signal " << sig;
    }
  }
}

struct CasoGuasto {
  std::string nome, ingresso;
  std::string prima;  // the last text printed before the fault
  std::string messaggio;
  friend void PrintTo(const CasoGuasto& c, std::ostream* os) { *os << c.nome; }
};

class Guasto : public testing::TestWithParam<CasoGuasto> {};

// The message and the report on one terminal: the message comes after all
// that was printed before the fault, never inside it.
TEST_P(Guasto, IlMessaggioVieneDopoIlResoconto) {
  const CasoGuasto& c = GetParam();
  prova::Opzioni o;
  o.argv = {prova::programma("pareggio")};
  o.stdinTesto = c.ingresso;
  o.stdoutSulTerminale = true;
  o.stderrSulTerminale = true;
  prova::Processo p(std::move(o));
  p.attendi(p.finito(), 20s);
  EXPECT_EQ(p.stato(), 1);
  p.attendi(prova::mai, 100ms);
  const std::string messaggio = "Floating point error: " + c.messaggio + ".";
  const std::string atteso = sulloSchermo(c.prima + messaggio + "\n");
  EXPECT_TRUE(p.terminale().ends_with(atteso))
      << p.terminale().substr(p.terminale().size() > 300 ? p.terminale().size() - 300 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Guasto,
    testing::Values(CasoGuasto{"nessunPunto", "", domandaPrezzo, "Domain"},
                    CasoGuasto{"fuoriScala", "1 50 1 1e40\n", domandaX(1), "Overflow"},
                    CasoGuasto{"retteParallele", digitato(esempio, "20"),
                               "covarianza = 25.000000num. dati = 4", "Divide by 0"},
                    CasoGuasto{"xTuttiUguali", "2 50 1 2 70 0 30\n", "num. dati = 2", "Domain"},
                    // Far more than the output buffer holds, then the fault.
                    CasoGuasto{"dopoMoltiPunti", puntiAperti(4999) + "7\n1e40\n", domandaY(4999),
                               "Overflow"}),
    [](const auto& info) { return info.param.nome; });

}  // namespace
