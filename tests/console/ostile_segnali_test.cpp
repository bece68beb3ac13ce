// Every way a run can be cut short, at every place it waits: in the middle
// of the dialogue, in the report's key wait, while the terminal is asked
// what it can show, and over each chart. Ctrl-C, SIGTERM and SIGHUP end it
// by that signal with the terminal back in line mode with echo; the
// terminal closing under it ends it without a hang.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <memory>
#include <ostream>
#include <string>

#include "dialogo_esecuzione.h"
#include "dialogo_modello.h"
#include "processo.h"

namespace {

using namespace std::chrono_literals;
using dialogo::AltroCapo;

enum class Attesa { dialogo, tastoDelReport, domandaAlTerminale, primoGrafico, secondoGrafico };
enum class Uscita { ctrlC, sigterm, sighup, terminaleChiuso };

struct Caso {
  Attesa attesa;
  Uscita uscita;
};

const char* nome(Attesa a) {
  switch (a) {
    case Attesa::dialogo: return "dialogo";
    case Attesa::tastoDelReport: return "tastoDelReport";
    case Attesa::domandaAlTerminale: return "domandaAlTerminale";
    case Attesa::primoGrafico: return "primoGrafico";
    case Attesa::secondoGrafico: return "secondoGrafico";
  }
  return "?";
}

const char* nome(Uscita u) {
  switch (u) {
    case Uscita::ctrlC: return "ctrlC";
    case Uscita::sigterm: return "sigterm";
    case Uscita::sighup: return "sighup";
    case Uscita::terminaleChiuso: return "terminaleChiuso";
  }
  return "?";
}

int segnaleDi(Uscita u) {
  return u == Uscita::ctrlC ? SIGINT : u == Uscita::sigterm ? SIGTERM : SIGHUP;
}

// A sixel terminal's answer to DA1: the adapter then draws exact pixels.
const std::string DA1_SIXEL = "\x1b[?62;4;22c";
const std::string INIZIO_SIXEL = "\x1bP";
const std::string FINE_SIXEL = "\x1b\\";
// What gives the screen back after a chart: the cursor, the main screen.
const std::string SCHERMO_RESO = "\x1b[?25h\x1b[?1049l";

class UsciteInOgniAttesa : public testing::TestWithParam<Caso> {
 protected:
  void SetUp() override {
    prova::Opzioni o = dialogo::sulTerminale();
    o.ambiente["TERM"] = "xterm-256color";
    p_ = std::make_unique<prova::Processo>(std::move(o));
    // Closing the terminal must really close it: then nothing else holds it.
    if (GetParam().uscita != Uscita::terminaleChiuso) capo_ = std::make_unique<AltroCapo>(*p_);
    prima_ = p_->modoIniziale();
  }

  bool crudo() const { return !(dialogo::modo(*p_).c_lflag & ICANON); }

  // The key wait has the terminal in non-canonical mode: wait for it, so
  // that the way out really comes during the wait.
  void attendiCrudo() {
    p_->attendi([this] { return crudo(); }, 5s);
    ASSERT_TRUE(crudo()) << "not in a key wait";
  }

  // Waits until a whole sixel picture has reached the terminal.
  void attendiGrafico() {
    const auto intero = p_->alTerminale(INIZIO_SIXEL, FINE_SIXEL);
    p_->attendi([&] { return intero() || !p_->inCorso(); }, 10s);
    ASSERT_TRUE(intero()) << (p_->inCorso() ? "no chart" : "ended before its chart");
    attendiCrudo();
  }

  void raggiungi(Attesa a) {
    using namespace dialogo;
    if (a == Attesa::dialogo) {
      // One point, the second's x, and half of its y typed: the program
      // reads a line in canonical mode.
      p_->scrivi("1\n50\n1\n2\n7");
      ASSERT_TRUE(p_->attendi(p_->inUscita(domandaY(1))));
      p_->attendi(prova::mai, 100ms);
      ASSERT_FALSE(crudo());
      return;
    }
    p_->scrivi(digitato({{"1", "50"}, {"2", "70"}}, "30"));
    ASSERT_TRUE(p_->attendi(p_->inUscita(attesaTasto)));
    ASSERT_NO_FATAL_FAILURE(attendiCrudo());
    if (a == Attesa::tastoDelReport) return;

    p_->svuotaTerminale();
    p_->scrivi("k");
    ASSERT_TRUE(p_->attendi(p_->alTerminale("\x1b[c"))) << "the terminal was not asked";
    // No answer yet: the adapter waits for one.
    if (a == Attesa::domandaAlTerminale) return;

    p_->scrivi(DA1_SIXEL);
    ASSERT_NO_FATAL_FAILURE(attendiGrafico());
    if (a == Attesa::primoGrafico) return;

    p_->svuotaTerminale();
    p_->scrivi("k");
    ASSERT_NO_FATAL_FAILURE(attendiGrafico());
  }

  std::unique_ptr<prova::Processo> p_;
  std::unique_ptr<AltroCapo> capo_;
  termios prima_{};
};

TEST_P(UsciteInOgniAttesa, FinisceERestituisceIlTerminale) {
  const Caso c = GetParam();
  ASSERT_NO_FATAL_FAILURE(raggiungi(c.attesa));
  ASSERT_TRUE(p_->inCorso());

  switch (c.uscita) {
    case Uscita::ctrlC: p_->scrivi("\x03"); break;
    case Uscita::sigterm: p_->segnale(SIGTERM); break;
    case Uscita::sighup: p_->segnale(SIGHUP); break;
    case Uscita::terminaleChiuso: p_->chiudiTerminale(); break;
  }
  p_->attendi(p_->finito(), 10s);
  const auto stato = p_->stato();
  ASSERT_TRUE(stato) << "still running after " << nome(c.uscita);
  if (c.uscita == Uscita::terminaleChiuso) return;  // nothing left to look at

  EXPECT_EQ(*stato, 128 + segnaleDi(c.uscita));
  const termios dopo = capo_->modo();
  EXPECT_TRUE(dialogo::stessoModo(dopo, prima_)) << "the terminal's mode changed";
  EXPECT_TRUE(dopo.c_lflag & ICANON);
  EXPECT_TRUE(dopo.c_lflag & ECHO);
  if (c.attesa == Attesa::primoGrafico || c.attesa == Attesa::secondoGrafico ||
      c.attesa == Attesa::domandaAlTerminale) {
    EXPECT_NE(p_->terminale().rfind(SCHERMO_RESO), std::string::npos)
        << "the screen was not given back";
  }
  EXPECT_EQ(p_->stderrTesto(), "");
}

std::vector<Caso> tutti() {
  std::vector<Caso> v;
  for (Attesa a : {Attesa::dialogo, Attesa::tastoDelReport, Attesa::domandaAlTerminale,
                   Attesa::primoGrafico, Attesa::secondoGrafico})
    for (Uscita u : {Uscita::ctrlC, Uscita::sigterm, Uscita::sighup, Uscita::terminaleChiuso})
      v.push_back({a, u});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Ostile, UsciteInOgniAttesa, testing::ValuesIn(tutti()),
                         [](const auto& info) {
                           return std::string(nome(info.param.attesa)) + "_" +
                                  nome(info.param.uscita);
                         });

}  // namespace
