// The arithmetic faults end the release program with their message on
// standard error and status 1, everything printed before still there.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dialogo_esecuzione.h"
#include "dialogo_modello.h"
#include "processo.h"

namespace dialogo {
namespace {

struct Caso {
  std::string nome;
  std::string digitato;
  std::string out;  // the whole of stdout
  std::string err;
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

class Guasti : public testing::TestWithParam<Caso> {};

// Typed on the terminal: the program ends without any key being pressed.
TEST_P(Guasti, FinisceConIlMessaggio) {
  const Caso& c = GetParam();
  prova::Processo p(sulTerminale());
  p.scrivi(c.digitato);
  p.attendi(p.finito(), 10s);
  EXPECT_EQ(p.stato(), 1);
  EXPECT_EQ(p.stdoutTesto(), c.out);
  EXPECT_EQ(p.stderrTesto(), c.err);
}

const std::string testa = "Acquisizione dati";

INSTANTIATE_TEST_SUITE_P(
    Casi, Guasti,
    testing::Values(
        // One point: variance and covariance exactly 0, the break-even 0/0.
        Caso{
            "unPunto", "1\n50\n0\n30\n",
            testa + domande(0, 1) + domandaPrezzo +
                "media su x = 1.000000 su y = 50.000000varianza = 0.000000 covarianza = 0.000000num. dati = 1",
            "Floating point error: Domain.\n"},
        // The price equal to the slope: a nonzero value divided by 0.
        Caso{
            "prezzoUgualeAllaPendenza", digitato(esempio, "20"),
            testa + domande(0, 4) + domandaPrezzo +
                "media su x = 2.500000 su y = 80.000000varianza = 1.250000 covarianza = 25.000000num. dati = 4",
            "Floating point error: Divide by 0.\n"},
        // x·x exceeds the float range in the running sum, right after the
        // point's three prompts.
        Caso{"quadratoOltreIlCampo", "1e20\n5\n1\n2\n3\n0\n30\n", testa + domande(0, 1),
             "Floating point error: Overflow.\n"},
        Caso{"prodottoOltreIlCampo", "1e20\n-1e20\n1\n", testa + domande(0, 1),
             "Floating point error: Overflow.\n"},
        // A typed value beyond the float range overflows as it is stored.
        Caso{"valoreOltreIlCampo", "1e40\n5\n0\n30\n", testa + domandaX(0),
             "Floating point error: Overflow.\n"},
        Caso{"yOltreIlCampo", "1\n-4e38\n0\n30\n", testa + domandaX(0) + domandaY(0),
             "Floating point error: Overflow.\n"},
        // No input at all: no point, and 0/0 in the variance.
        Caso{"nessunDato", "\x04", testa + domandaX(0) + domandaPrezzo,
             "Floating point error: Domain.\n"}),
    [](const auto& info) { return info.param.nome; });

}  // namespace
}  // namespace dialogo
