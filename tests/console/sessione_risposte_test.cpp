// The terminal's replies as a real session brings them: cut short, endless,
// late, split in pieces that come apart. None of them is taken as a key, a
// reply does not hold the program forever, and every key typed after counts:
// the first turns to the second chart, the second ends the run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dialogo_esecuzione.h"
#include "dialogo_modello.h"
#include "processo.h"

namespace {

using namespace std::chrono_literals;

const std::string ESEMPIO = "1\n50\n1\n2\n70\n1\n3\n90\n1\n4\n110\n0\n30\n";
// A plain terminal: the charts come as symbols, the second with its legend.
const std::string VT100 = "\x1b[?1;2c";
const std::string SECONDO = "PEq";

struct Pezzo {
  std::chrono::milliseconds dopo;  // after the query, or after the piece before
  std::string byte;
};

struct Caso {
  const char* nome;
  std::vector<Pezzo> pezzi;
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

const Caso CASI[] = {
    {"kitty_senza_terminatore", {{0ms, "\x1b_Gi=31;OK"}}},
    {"kitty_a_meta", {{0ms, "\x1b_Gi=31;O"}}},
    {"apc_senza_fine", {{0ms, "\x1b_G" + std::string(20000, 'x')}}},
    {"kitty_troncato_poi_da1", {{0ms, "\x1b_Gi=31;OK" + VT100}}},
    {"alt_parentesi_e_cifre", {{0ms, VT100}, {400ms, "\x1b[?12"}}},
    {"da1_tardivo_intero", {{400ms, VT100}}},
    {"da1_tardivo_spezzato", {{350ms, "\x1b"}, {80ms, "[?1;2c"}}},
    {"da1_spezzato_sul_limite", {{250ms, "\x1b"}, {80ms, "[?1;2c"}}},
    {"da1_a_meta_sul_limite", {{200ms, "\x1b[?1;"}, {200ms, "2c"}}},
    {"dimensione_tardiva_spezzata", {{350ms, "\x1b[4;768;10"}, {80ms, "24t" + VT100}}},
    {"kitty_tardivo_spezzato", {{350ms, "\x1b_Gi=31;O"}, {80ms, "K\x1b\\" + VT100}}},
};

class Risposte : public testing::TestWithParam<Caso> {};

TEST_P(Risposte, NessunaEUnTastoEOgniTastoConta) {
  prova::Opzioni o = dialogo::sulTerminale();
  o.stdinTesto = ESEMPIO;
  prova::Processo p(std::move(o));
  const dialogo::AltroCapo capo(p);
  const termios prima = p.modoIniziale();
  ASSERT_TRUE(p.attendi(p.inUscita(dialogo::attesaTasto)));
  p.svuotaTerminale();
  p.scrivi(" ");
  ASSERT_TRUE(p.attendi(p.alTerminale("\x1b[c"))) << "the terminal was not asked";
  for (const Pezzo& pezzo : GetParam().pezzi) {
    p.attendi(prova::mai, pezzo.dopo);
    p.scrivi(pezzo.byte);
  }
  // Longer than any reply may take: what was incomplete has been dropped.
  p.attendi(prova::mai, 700ms);
  ASSERT_TRUE(p.inCorso()) << "a reply was taken as keys";
  EXPECT_EQ(p.terminale().find(SECONDO), std::string::npos) << "a reply turned the page";

  p.scrivi("x");
  EXPECT_TRUE(p.attendi(p.alTerminale(SECONDO), 5s)) << "the first key did not count";
  p.scrivi("x");
  p.attendi(p.finito(), 5s);
  const auto stato = p.stato();
  ASSERT_TRUE(stato) << "the second key did not count";
  EXPECT_EQ(*stato, 0);
  EXPECT_TRUE(dialogo::stessoModo(capo.modo(), prima));
}

INSTANTIATE_TEST_SUITE_P(Sessione, Risposte, testing::ValuesIn(CASI),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
