// Standard output that takes nothing: closed, or a full disk (/dev/full).
// Every write fails; the run neither hangs nor loops, still ends with its
// status, and the fault message still reaches standard error.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dialogo_esecuzione.h"
#include "dialogo_modello.h"
#include "processo.h"

namespace {

using namespace std::chrono_literals;
using namespace dialogo;

const std::string esempio = "1\n50\n1\n2\n70\n1\n3\n90\n1\n4\n110\n0\n30\n";

struct Caso {
  std::string nome;
  std::string redirezione;  // applied to the program by the shell
  std::string digitato;
  std::string err;
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

prova::Opzioni con(const std::string& redirezione) {
  prova::Opzioni o;
  o.argv = {"/bin/sh", "-c", "exec \"$0\" " + redirezione, prova::programma("pareggio")};
  return o;
}

class UscitaRifiutata : public testing::TestWithParam<Caso> {};

// Values piped in and no terminal: nothing waits for a key.
TEST_P(UscitaRifiutata, SenzaTerminale) {
  const Caso& c = GetParam();
  prova::Opzioni o = con(c.redirezione);
  o.stdinTesto = c.digitato;
  o.senzaTerminale = true;
  prova::Processo p(std::move(o));
  // Status 1: the fault, or no screen for the charts.
  p.attendi(p.finito(), 10s);
  EXPECT_EQ(p.stato(), 1);
  EXPECT_EQ(p.stderrTesto(), c.err);
}

// Typed on the terminal, with the key waits and the charts in the terminal:
// the keys still end it, and the terminal is given back.
TEST_P(UscitaRifiutata, SulTerminale) {
  const Caso& c = GetParam();
  prova::Opzioni o = con(c.redirezione);
  o.ambiente["TERM"] = "xterm-256color";
  prova::Processo p(std::move(o));
  const AltroCapo terminale(p);
  const termios prima = p.modoIniziale();
  p.scrivi(c.digitato);
  const auto stato = finisci(p);
  ASSERT_TRUE(stato) << "did not end";
  EXPECT_EQ(*stato, c.err.empty() ? 0 : 1);
  EXPECT_EQ(p.stderrTesto(), c.err);
  EXPECT_TRUE(stessoModo(terminale.modo(), prima));
}

INSTANTIATE_TEST_SUITE_P(
    Ostile, UscitaRifiutata,
    testing::Values(Caso{"chiusa", ">&-", esempio, ""},
                    Caso{"discoPieno", ">/dev/full", esempio, ""},
                    Caso{"chiusaConGuasto", ">&-", "1\n50\n0\n30\n", "Floating point error: Domain.\n"},
                    Caso{"discoPienoConGuasto", ">/dev/full", "1\n50\n0\n30\n",
                         "Floating point error: Domain.\n"}),
    [](const auto& info) { return info.param.nome; });

}  // namespace
