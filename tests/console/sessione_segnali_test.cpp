// Every way out of a real session at every place the program waits (a
// dialogue prompt, the report's key, each chart): a stop and the continue
// under a shell with job control, Ctrl-\, each signal that ends a process,
// and a terminate or hang-up while the terminal's output is paused.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <memory>
#include <ostream>
#include <string>

#include "dialogo_esecuzione.h"
#include "dialogo_modello.h"
#include "processo.h"
#include "stato_processo.h"

namespace {

using namespace std::chrono_literals;
using dialogo::AltroCapo;
using prova::fermo;
using prova::figlioDi;

enum class Attesa { dialogo, tastoDelReport, primoGrafico, secondoGrafico };
const Attesa ATTESE[] = {Attesa::dialogo, Attesa::tastoDelReport, Attesa::primoGrafico,
                         Attesa::secondoGrafico};

const char* nome(Attesa a) {
  switch (a) {
    case Attesa::dialogo: return "dialogo";
    case Attesa::tastoDelReport: return "tastoDelReport";
    case Attesa::primoGrafico: return "primoGrafico";
    case Attesa::secondoGrafico: return "secondoGrafico";
  }
  return "?";
}

bool grafico(Attesa a) { return a == Attesa::primoGrafico || a == Attesa::secondoGrafico; }

const std::string DA1_SIXEL = "\x1b[?62;4;22c";
const std::string INIZIO_SIXEL = "\x1bP";
const std::string FINE_SIXEL = "\x1b\\";
const std::string SCHERMO_RESO = "\x1b[?25h\x1b[?1049l";
const std::string SCHERMO_PRESO = "\x1b[?1049h\x1b[?25l";
const std::string PRONTO = "pronto$ ";

// Text the program prints as the terminal shows it (a newline there is
// CR LF): the part before the newline is enough to find.
std::string riga(const std::string& s) { return s.substr(0, s.find('\n')); }

// One run, alone on its terminal or under a shell with job control (dash,
// which leaves the terminal's mode alone when a job stops: what is seen
// during the stop is what the program left).
class Sessione {
 public:
  explicit Sessione(bool conShell) : shell_(conShell) {
    prova::Opzioni o = dialogo::sulTerminale();
    o.ambiente["TERM"] = "xterm-256color";
    if (shell_) {
      o.argv = {"/bin/dash", "-i"};
      o.ambiente["PS1"] = PRONTO;
      o.ambiente["ENV"] = "/dev/null";
      o.stdoutSulTerminale = o.stderrSulTerminale = true;
    }
    p_ = std::make_unique<prova::Processo>(std::move(o));
    capo_ = std::make_unique<AltroCapo>(*p_);
  }

  prova::Processo& p() { return *p_; }
  termios modo() const { return capo_->modo(); }
  const termios& prima() const { return prima_; }
  pid_t pid() const { return pid_; }
  bool crudo() const { return !(modo().c_lflag & ICANON); }

  bool attendiTesto(const std::string& t) {
    return shell_ ? p_->attendi(p_->alTerminale(riga(t))) : p_->attendi(p_->inUscita(t));
  }

  void attendiCrudo() {
    p_->attendi([&] { return crudo(); }, 5s);
    ASSERT_TRUE(crudo()) << "not in a key wait";
  }

  // A whole sixel picture has reached the terminal since it was emptied.
  void attendiGrafico() {
    ASSERT_TRUE(p_->attendi(p_->alTerminale(INIZIO_SIXEL, FINE_SIXEL), 10s)) << "no chart";
    ASSERT_NO_FATAL_FAILURE(attendiCrudo());
  }

  void avvia() {
    if (shell_) {
      ASSERT_TRUE(p_->attendi(p_->alTerminale(PRONTO))) << "no shell prompt";
      prima_ = modo();
      p_->scrivi("./pareggio\n");
      p_->attendi([&] { return (pid_ = figlioDi(p_->pid())) >= 0; }, 5s);
      ASSERT_GT(pid_, 0) << "the shell did not start the program";
    } else {
      prima_ = modo();
      pid_ = p_->pid();
    }
  }

  // From the start to the wait.
  void raggiungi(Attesa a) {
    ASSERT_NO_FATAL_FAILURE(avvia());
    using namespace dialogo;
    // One point, the second's x, and half of its y typed: the program
    // reads a line in canonical mode.
    p_->scrivi("1\n50\n1\n2\n7");
    ASSERT_TRUE(attendiTesto(domandaY(1)));
    p_->attendi(prova::mai, 100ms);
    ASSERT_FALSE(crudo());
    if (a == Attesa::dialogo) return;
    ASSERT_NO_FATAL_FAILURE(dalla(Attesa::dialogo));
    if (a == Attesa::tastoDelReport) return;
    ASSERT_NO_FATAL_FAILURE(dalla(Attesa::tastoDelReport));
    if (a == Attesa::primoGrafico) return;
    ASSERT_NO_FATAL_FAILURE(dalla(Attesa::primoGrafico));
  }

  // What ends the wait, up to the next one.
  void dalla(Attesa a) {
    p_->svuotaTerminale();
    switch (a) {
      case Attesa::dialogo:
        p_->scrivi("0\n0\n30\n");  // the y that was half typed, then the end
        ASSERT_TRUE(attendiTesto(dialogo::attesaTasto));
        ASSERT_NO_FATAL_FAILURE(attendiCrudo());
        return;
      case Attesa::tastoDelReport:
        p_->scrivi("k");
        ASSERT_TRUE(p_->attendi(p_->alTerminale("\x1b[c"))) << "the terminal was not asked";
        p_->scrivi(DA1_SIXEL);
        ASSERT_NO_FATAL_FAILURE(attendiGrafico());
        return;
      case Attesa::primoGrafico:
        p_->scrivi("k");
        ASSERT_NO_FATAL_FAILURE(attendiGrafico());
        return;
      case Attesa::secondoGrafico: p_->scrivi("k"); return;
    }
  }

  // From the wait to a normal end: every key must do its part.
  void finisci(Attesa a) {
    for (Attesa b : ATTESE)
      if (b >= a) {
        ASSERT_NO_FATAL_FAILURE(dalla(b));
      }
    if (shell_) {
      ASSERT_TRUE(p_->attendi(p_->alTerminale(PRONTO))) << "the program did not end";
      p_->scrivi("echo stato:$?\n");
      EXPECT_TRUE(p_->attendi(p_->alTerminale("stato:0")));
    } else {
      p_->attendi(p_->finito(), 10s);
      EXPECT_EQ(p_->stato(), 0);
    }
  }

 private:
  bool shell_;
  std::unique_ptr<prova::Processo> p_;
  std::unique_ptr<AltroCapo> capo_;
  termios prima_{};
  pid_t pid_ = -1;
};

// Ctrl-Z, then fg: during the stop the terminal is as the shell had it
// (mode, main screen, cursor); after it the program has it again, the chart
// drawn anew, and every key works.
class Sospensione : public testing::TestWithParam<Attesa> {};

TEST_P(Sospensione, CedeERiprendeIlTerminale) {
  const Attesa a = GetParam();
  Sessione s(true);
  ASSERT_NO_FATAL_FAILURE(s.raggiungi(a));
  const termios inAttesa = s.modo();
  prova::Processo& p = s.p();

  p.svuotaTerminale();
  p.scrivi("\x1a");
  p.attendi([&] { return fermo(s.pid()); }, 5s);
  ASSERT_TRUE(fermo(s.pid())) << "Ctrl-Z did not stop it";
  ASSERT_TRUE(p.attendi(p.alTerminale(PRONTO))) << "the shell did not take the terminal";
  EXPECT_TRUE(dialogo::stessoModo(s.modo(), s.prima())) << "the mode was not given back";
  if (grafico(a)) {
    const std::string& t = p.terminale();
    EXPECT_NE(t.find(SCHERMO_RESO), std::string::npos) << "the screen was not given back";
    EXPECT_EQ(t.find(SCHERMO_PRESO), std::string::npos);
  }

  p.svuotaTerminale();
  p.scrivi("fg\n");
  p.attendi([&] { return !fermo(s.pid()); }, 5s);
  ASSERT_FALSE(fermo(s.pid())) << "fg did not continue it";
  if (grafico(a)) {
    ASSERT_NO_FATAL_FAILURE(s.attendiGrafico());  // drawn again
    const std::string& t = p.terminale();
    const auto preso = t.find(SCHERMO_PRESO);
    EXPECT_NE(preso, std::string::npos) << "the screen was not taken again";
    EXPECT_LT(preso, t.find(INIZIO_SIXEL)) << "the chart came before the screen";
  } else {
    p.attendi(prova::mai, 200ms);
  }
  EXPECT_TRUE(dialogo::stessoModo(s.modo(), inAttesa)) << "the wait's mode did not come back";
  ASSERT_NO_FATAL_FAILURE(s.finisci(a));
}

INSTANTIATE_TEST_SUITE_P(Sessione, Sospensione, testing::ValuesIn(ATTESE),
                         [](const auto& i) { return std::string(nome(i.param)); });

// The signals that end a process: the terminal back, then the signal's own
// end. Typed (Ctrl-\), sent, or sent while the terminal's output is paused
// (Ctrl-S), which must not hold the end.
struct Fine {
  const char* nome;
  int segnale;
  bool digitato = false;  // Ctrl-backslash on the terminal
  bool inPausa = false;   // after Ctrl-S
};

const Fine FINI[] = {
    {"quit", SIGQUIT, true},
    {"pipe", SIGPIPE},
    {"usr1", SIGUSR1},
    {"usr2", SIGUSR2},
    {"alrm", SIGALRM},
    {"xcpu", SIGXCPU},
    {"xfsz", SIGXFSZ},
    {"vtalrm", SIGVTALRM},
    {"prof", SIGPROF},
    {"poll", SIGPOLL},
    {"pwr", SIGPWR},
    {"stkflt", SIGSTKFLT},
    {"sys", SIGSYS},
    {"trap", SIGTRAP},
    {"abrt", SIGABRT},
    {"ill", SIGILL},
    {"rtmin", 0},
    {"term_in_pausa", SIGTERM, false, true},
    {"hup_in_pausa", SIGHUP, false, true},
    {"quit_in_pausa", SIGQUIT, true, true},
};

struct CasoFine {
  Attesa attesa;
  Fine fine;
  friend void PrintTo(const CasoFine& c, std::ostream* os) {
    *os << nome(c.attesa) << "_" << c.fine.nome;
  }
};

class Fatali : public testing::TestWithParam<CasoFine> {};

TEST_P(Fatali, RestituisceIlTerminaleEFiniscePerQuelSegnale) {
  const CasoFine& c = GetParam();
  const int sig = c.fine.segnale ? c.fine.segnale : SIGRTMIN;
  Sessione s(false);
  ASSERT_NO_FATAL_FAILURE(s.raggiungi(c.attesa));
  prova::Processo& p = s.p();
  p.svuotaTerminale();
  if (c.fine.inPausa) {
    p.scrivi("\x13");
    p.attendi(prova::mai, 100ms);
  }
  if (c.fine.digitato) p.scrivi("\x1c");
  else p.segnale(sig);
  // Not a measure of speed: a handler stuck on the paused terminal never ends.
  p.attendi(p.finito(), c.fine.inPausa ? 2s : 10s);
  const auto stato = p.stato();
  ASSERT_TRUE(stato) << "still running";
  EXPECT_EQ(*stato, 128 + sig);
  EXPECT_TRUE(dialogo::stessoModo(s.modo(), s.prima())) << "the mode was not given back";
  if (grafico(c.attesa) && !c.fine.inPausa) {
    EXPECT_NE(p.terminale().rfind(SCHERMO_RESO), std::string::npos)
        << "the screen was not given back";
  }
  EXPECT_EQ(p.stderrTesto(), "");
}

std::vector<CasoFine> casiFine() {
  std::vector<CasoFine> v;
  for (Attesa a : ATTESE)
    for (const Fine& f : FINI) v.push_back({a, f});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Sessione, Fatali, testing::ValuesIn(casiFine()), [](const auto& i) {
  return std::string(nome(i.param.attesa)) + "_" + i.param.fine.nome;
});

// A signal ignored when the program starts (nohup, a parent's choice) stays
// ignored at every wait.
TEST(Ignorati, RestanoIgnorati) {
  struct sigaction ignora {
  }, prima{};
  ignora.sa_handler = SIG_IGN;
  ::sigaction(SIGUSR1, &ignora, &prima);
  Sessione s(false);  // the program inherits the disposition
  ::sigaction(SIGUSR1, &prima, nullptr);
  ASSERT_NO_FATAL_FAILURE(s.raggiungi(Attesa::dialogo));
  for (Attesa a : ATTESE) {
    s.p().segnale(SIGUSR1);
    s.p().attendi(prova::mai, 100ms);
    ASSERT_TRUE(s.p().inCorso()) << "ended by an ignored signal at " << nome(a);
    ASSERT_NO_FATAL_FAILURE(s.dalla(a));
  }
  s.p().attendi(s.p().finito(), 10s);
  EXPECT_EQ(s.p().stato(), 0);
}

}  // namespace
