// pareggio with options as a person types its dialogue, and with its
// answers from a pipe: the same prompts and report as without options, the
// measures' section just before the key prompt, the key wait unchanged, and
// every fault of the dialogue with its message and status.
#include <gtest/gtest.h>
#include <termios.h>

#include <ostream>
#include <string>
#include <vector>

#include "dialogo_esecuzione.h"
#include "dialogo_modello.h"
#include "processo.h"

namespace dialogo {
namespace {

const std::vector<std::string> MISURE{"--volume", "5", "--utile", "100", "--prezzi", "25,35"};

std::vector<std::string> conOpzioni(const std::vector<std::string>& opzioni) {
  std::vector<std::string> argv{prova::programma("pareggio")};
  argv.insert(argv.end(), opzioni.begin(), opzioni.end());
  return argv;
}

// The section the options print, from a run with no terminal.
std::string sezione(const std::vector<std::string>& opzioni, const std::string& risposte) {
  const prova::Esito e = prova::esegui(conOpzioni(opzioni), risposte);
  const std::size_t inizio = e.out.find("Misure al livello"), fine = e.out.find(attesaTasto);
  if (inizio == std::string::npos || fine == std::string::npos || fine < inizio) return "";
  return e.out.substr(inizio, fine - inizio);
}

TEST(Esteso, MisureDigitateUnTastoAllaVolta) {
  const std::string misure = sezione(MISURE, digitato(esempio, "30"));
  ASSERT_TRUE(misure.starts_with("Misure al livello del 95%:\n")) << misure;
  prova::Opzioni o = sulTerminale();
  o.argv = conOpzioni(MISURE);
  prova::Processo p(std::move(o));
  const AltroCapo terminale(p);
  const termios prima = p.modoIniziale();
  ASSERT_NO_FATAL_FAILURE(digitaEsempioAiPrompt(p, true));
  ASSERT_TRUE(p.attendi(p.inUscita(attesaTasto)));
  const std::string atteso =
      trascrittoEsempio.substr(0, trascrittoEsempio.size() - attesaTasto.size()) + misure +
      attesaTasto;
  EXPECT_EQ(p.stdoutTesto(), atteso);
  EXPECT_EQ(p.stderrTesto(), "");

  // The key wait holds, takes one key without echo and without Enter.
  EXPECT_EQ(attesaDelTasto(p), "");
  EXPECT_EQ(finisci(p), 0);
  EXPECT_EQ(p.stdoutTesto(), atteso) << "more printed after the key";
  EXPECT_TRUE(stessoModo(terminale.modo(), prima));
}

// With no terminal at all: the run is the one without options, but for the
// section after the report, faults and their status included.
struct Caso {
  const char* nome;
  std::vector<std::string> opzioni;
  std::string risposte;
  bool conSezione;
  bool guasto = false;  // the dialogue ends in an arithmetic fault
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

class DaPipe : public testing::TestWithParam<Caso> {};

TEST_P(DaPipe, ComeSenzaOpzioni) {
  const Caso& c = GetParam();
  const prova::Esito senza = prova::esegui({prova::programma("pareggio")}, c.risposte);
  const prova::Esito con = prova::esegui(conOpzioni(c.opzioni), c.risposte);
  EXPECT_EQ(con.stato, senza.stato);
  EXPECT_EQ(con.err, senza.err);
  EXPECT_EQ(senza.err.starts_with("Floating point error: "), c.guasto) << senza.err;
  std::string atteso = senza.out;
  if (c.conSezione) {
    const std::string s = sezione(c.opzioni, c.risposte);
    ASSERT_FALSE(s.empty());
    atteso.insert(atteso.find(attesaTasto), s);
  }
  EXPECT_EQ(con.out, atteso);
}

const std::string ESEMPIO = digitato(esempio, "30");

INSTANTIATE_TEST_SUITE_P(
    Casi, DaPipe,
    testing::Values(
        Caso{"banda", {"--banda"}, ESEMPIO, false},
        Caso{"scalaELivello", {"--scala", "--banda", "--livello", "0.9"}, ESEMPIO, false},
        Caso{"misure", MISURE, ESEMPIO, true},
        Caso{"negativi",
             {"--banda", "--volume", "3"},
             digitato({{"-3", "10"}, {"-1", "-7"}, {"2", "4"}, {"5", "31"}}, "9"),
             true},
        // The faults come before the section, as before the prompt.
        Caso{"unPuntoSolo", MISURE, digitato({{"1", "50"}}, "30"), false, true},
        Caso{"prezzoUgualeAlCostoVariabile", MISURE, digitato(esempio, "20"), false, true},
        Caso{"nessunaRisposta", {"--banda", "--volume", "5"}, "", false, true},
        Caso{"oltreIlFloat", MISURE, digitato({{"1", "1e40"}, {"2", "3"}}, "30"), false, true}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// The answers from a file, the keys from the keyboard.
TEST(Esteso, DaPipeITastiDallaTastiera) {
  prova::Opzioni o = daPipe(ESEMPIO, true);
  o.argv = conOpzioni({"--banda", "--volume", "5"});
  prova::Processo p(std::move(o));
  ASSERT_TRUE(p.attendi(p.inUscita(attesaTasto)));
  p.attendi(prova::mai, 300ms);
  ASSERT_TRUE(p.inCorso()) << "the key wait did not hold";
  EXPECT_NE(p.stdoutTesto().find("Misure al livello del 95%:\n"), std::string::npos);
  p.scrivi(" ");
  EXPECT_EQ(finisci(p), 0);
}

}  // namespace
}  // namespace dialogo
