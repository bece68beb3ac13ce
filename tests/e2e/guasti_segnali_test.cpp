// Ctrl-C, SIGTERM and SIGHUP end the program by that signal and give the
// terminal back in the mode it had before.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <ostream>
#include <string>

#include "dialogo_esecuzione.h"
#include "dialogo_modello.h"
#include "processo.h"

namespace dialogo {
namespace {

struct Caso {
  std::string nome;
  int segnale;
  bool daTastiera;  // typed as Ctrl-C rather than sent
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

class Segnali : public testing::TestWithParam<Caso> {
 protected:
  // Until it has ended, without reading its output (which would let the
  // harness close its end of the terminal).
  static void attendiMorte(prova::Processo& p) {
    prova::attendi([&] { return !p.inCorso(); }, 10s);
  }

  // Types a two-point dialogue and waits until its report is out.
  static void finoAlResoconto(prova::Processo& p) {
    p.scrivi(digitato({{"1", "50"}, {"2", "70"}}, "30"));
    ASSERT_TRUE(p.attendi(p.inUscita(attesaTasto)));
    p.attendi(prova::mai, 200ms);
  }

  // Ctrl-C typed, or the signal sent; the program must end by it.
  void interrompi(prova::Processo& p) const {
    const Caso& c = GetParam();
    if (c.daTastiera) p.scrivi("\x03");
    else p.segnale(c.segnale);
    attendiMorte(p);
    p.attendi(p.finito(), 5s);
    EXPECT_EQ(p.stato(), 128 + c.segnale);
  }
};

TEST_P(Segnali, NellAttesaDelTasto) {
  prova::Processo p(sulTerminale());
  const AltroCapo terminale(p);
  const termios prima = p.modoIniziale();
  ASSERT_NO_FATAL_FAILURE(finoAlResoconto(p));
  ASSERT_FALSE(terminale.modo().c_lflag & ICANON) << "not yet in the key wait";

  interrompi(p);
  EXPECT_TRUE(stessoModo(terminale.modo(), prima));
  EXPECT_EQ(p.stderrTesto(), "");
}

TEST_P(Segnali, DuranteIlGraficoNelTerminale) {
  prova::Processo p(sulTerminale());
  const AltroCapo terminale(p);
  const termios prima = p.modoIniziale();
  ASSERT_NO_FATAL_FAILURE(finoAlResoconto(p));
  p.svuotaTerminale();
  p.scrivi("k");
  // The chart takes over the terminal's alternate screen.
  ASSERT_TRUE(p.attendi(p.alTerminale("\x1b[?1049h")));
  p.attendi(prova::mai, 200ms);
  ASSERT_TRUE(p.inCorso());
  p.svuotaTerminale();
  interrompi(p);
  EXPECT_TRUE(stessoModo(terminale.modo(), prima));
  // The screen is given back too: the cursor shown, the alternate screen left.
  EXPECT_NE(p.terminale().find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(p.terminale().find("\x1b[?1049l"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Casi, Segnali,
                         testing::Values(Caso{"ctrlC", SIGINT, true}, Caso{"sigint", SIGINT, false},
                                         Caso{"sigterm", SIGTERM, false},
                                         Caso{"sighup", SIGHUP, false}),
                         [](const auto& info) { return info.param.nome; });

}  // namespace
}  // namespace dialogo
