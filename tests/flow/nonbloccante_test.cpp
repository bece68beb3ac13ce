// Standard input left non-blocking by the parent: a read that would block
// waits for the data or the end of the input, on a terminal and on a pipe
// whose second half comes later. Nothing typed or sent is lost.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "dialogo_modello.h"
#include "lanciatore.h"
#include "processo.h"

namespace {

using namespace std::chrono_literals;
using namespace dialogo;

// Typed on the terminal, each answer once its prompt is out.
TEST(NonBloccante, SulTerminale) {
  prova::Opzioni o;
  o.argv = prova::avvio::comando(prova::programma("pareggio"));
  o.ambiente[prova::avvio::VARIABILE] = "nonbloccante";
  prova::Processo p(std::move(o));
  for (int i = 0; i < 4; ++i) {
    const auto& [x, y] = esempio[static_cast<std::size_t>(i)];
    ASSERT_TRUE(p.attendi(p.inUscita(domandaX(i)), 5s)) << p.stdoutTesto();
    // A pause, so that the program is already waiting when the answer comes.
    p.attendi(prova::mai, 30ms);
    p.scrivi(x + "\n");
    ASSERT_TRUE(p.attendi(p.inUscita(domandaY(i)), 5s)) << p.stdoutTesto();
    p.attendi(prova::mai, 30ms);
    p.scrivi(y + "\n");
    ASSERT_TRUE(p.attendi(p.inUscita(domandaAncora), 5s)) << p.stdoutTesto();
    p.scrivi(i < 3 ? "1\n" : "0\n");
  }
  ASSERT_TRUE(p.attendi(p.inUscita(domandaPrezzo), 5s));
  p.attendi(prova::mai, 30ms);
  p.scrivi("30\n");
  ASSERT_TRUE(p.attendi(p.inUscita(attesaTasto), 5s)) << p.stdoutTesto();
  EXPECT_EQ(p.stdoutTesto(), trascrittoEsempio);
}

struct Caso {
  std::string nome;
  Punti punti;
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

Punti molti(int n) {
  Punti p;
  for (int i = 0; i < n; ++i)
    p.emplace_back(std::to_string(i % 97 + 1) + ".5", std::to_string(13 * (i % 97) + 40 + i % 5));
  return p;
}

class NonBloccanteTubo : public testing::TestWithParam<Caso> {};

// The first half of the input at once, the rest 0.5 s later: the run waits
// for it and reads the whole dialogue.
TEST_P(NonBloccanteTubo, AttendeLaSecondaMeta) {
  const Caso& c = GetParam();
  const prova::CartellaTemporanea cartella;
  const std::string file = cartella.percorso() + "/dialogo";
  std::ofstream(file, std::ios::binary) << digitato(c.punti, "30");
  prova::Opzioni o;
  o.argv = prova::avvio::comando(prova::programma("pareggio"));
  o.ambiente[prova::avvio::VARIABILE] = "tubo=" + file;
  o.senzaTerminale = true;
  prova::Processo p(std::move(o));
  p.attendi(p.finito(), 20s);
  EXPECT_EQ(p.stato(), 1);
  const Atteso atteso = modello(c.punti, "30");
  ASSERT_EQ(atteso.err, "");
  EXPECT_EQ(p.stdoutTesto(), atteso.out + erroreGrafico);
  EXPECT_EQ(p.stderrTesto(), "");
}

INSTANTIATE_TEST_SUITE_P(Casi, NonBloccanteTubo,
                         testing::Values(Caso{"esempio", esempio}, Caso{"millePunti", molti(1000)}),
                         [](const auto& info) { return info.param.nome; });

}  // namespace
