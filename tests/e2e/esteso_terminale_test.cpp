// pareggio with the drawing options inside the terminal, with no display:
// the test is the far end of the pseudo-terminal and answers the adapter's
// query like a sixel, a kitty or a plain terminal. The annotated charts are
// pareggio-png's pictures (the symbols: not the faithful ones), each a key,
// and the terminal comes back as without options, also after Ctrl-C, and
// across a Ctrl-Z and fg under a shell with job control.
#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialogo_esecuzione.h"
#include "processo.h"
#include "riferimento.h"
#include "stato_processo.h"
#include "terminale_schermo.h"

namespace {

using namespace std::chrono_literals;

const std::string FINE_REPORT = "Premi un tasto per terminare\n";
const std::string CINQUE = "1\n52\n1\n2\n68\n1\n3\n91\n1\n4\n109\n1\n5\n131\n0\n30\n";
const std::vector<std::string> OPZIONI{"--banda", "--prezzi", "25,35"};
const std::string INIZIO_SIXEL = "\x1bP", FINE_STRINGA = "\x1b\\";
const std::string PRESO = "\x1b[?1049h\x1b[?25l", RESO = "\x1b[?25h\x1b[?1049l";

// How the terminal answers, and what ends a chart written whole.
struct Modo {
  const char* nome;
  std::string risposta;
  std::string ultimo, fine;
  friend void PrintTo(const Modo& m, std::ostream* os) { *os << m.nome; }
};

const Modo SIXEL{"sixel", "\x1b[?63;1;2;3;4;6;9;15;16;22;28;29c", INIZIO_SIXEL, FINE_STRINGA};
const Modo KITTY{"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", "m=0;", FINE_STRINGA};
const Modo SIMBOLI{"simboli", "\x1b[?1;2c", "\x1b[40;1H", "\x1b[0m"};

// A run on a terminal of 100 x 40 cells, 1000 x 800 pixels (the chart
// whole), the answers piped in, up to its first chart.
class Corsa {
 public:
  Corsa(const std::vector<std::string>& opzioni, const Modo& m) : modo_(m) {
    prova::Opzioni o;
    o.argv = {prova::programma("pareggio")};
    o.argv.insert(o.argv.end(), opzioni.begin(), opzioni.end());
    o.stdinTesto = CINQUE;
    o.colonne = 100;
    o.righe = 40;
    o.larghezzaPx = 1000;
    o.altezzaPx = 800;
    o.ambiente["TERM"] = "xterm-256color";
    p_.emplace(std::move(o));
    capo_.emplace(*p_);
  }

  // The report's key, the query answered; what the first chart wrote.
  std::string primo() {
    if (!p_->attendi(p_->inUscita(FINE_REPORT))) ADD_FAILURE() << "no report";
    p_->svuotaTerminale();
    p_->scrivi(" ");
    if (!p_->attendi(p_->alTerminale("\x1b[c"))) ADD_FAILURE() << "no query";
    p_->scrivi(modo_.risposta);
    return grafico();
  }
  std::string grafico() {
    if (!p_->attendi(p_->alTerminale(modo_.ultimo, modo_.fine))) ADD_FAILURE() << "no chart";
    return p_->prendiTerminale();
  }
  // Both charts, then the last key.
  std::array<std::string, 2> grafici() {
    std::array<std::string, 2> g{primo(), ""};
    p_->scrivi("x");
    g[1] = grafico();
    p_->scrivi("x");
    p_->attendi(p_->finito(), 10s);
    return g;
  }
  prova::Processo& p() { return *p_; }
  bool restituito() const { return dialogo::stessoModo(capo_->modo(), p_->modoIniziale()); }

 private:
  Modo modo_;
  std::optional<prova::Processo> p_;
  std::optional<dialogo::AltroCapo> capo_;
};

schermo::Figura figura(const prova::Immagine& i) {
  schermo::Figura f{i.larghezza, i.altezza, {}};
  for (const prova::Rgb8& c : i.pixel) f.pixel.push_back({c.r, c.g, c.b});
  return f;
}

// Pixels that differ (within a sixel colour step unless esatto); -1 when
// the sizes do.
int diversi(const std::optional<schermo::Figura>& a, const schermo::Figura& b, bool esatto) {
  if (!a || a->larghezza != b.larghezza || a->altezza != b.altezza) return -1;
  int n = 0;
  for (std::size_t i = 0; i < b.pixel.size(); ++i)
    n += esatto ? !(a->pixel[i] == b.pixel[i]) : !schermo::quasiUguale(a->pixel[i], b.pixel[i]);
  return n;
}

std::string testo(const std::string& scritto) {
  const schermo::Griglia g = schermo::interpreta(scritto, 100, 40);
  std::string s;
  for (int y = 0; y < g.righe; ++y) s += g.riga(y) + "\n";
  return s;
}

class Annotati : public testing::TestWithParam<Modo> {};

TEST_P(Annotati, IGraficiDiPareggioPngETerminaleReso) {
  const Modo& m = GetParam();
  Corsa c(OPZIONI, m), fedele({}, m);
  const auto scritti = c.grafici();
  const auto senza = fedele.grafici();
  ASSERT_EQ(c.p().stato(), 0);
  // The terminal is given back, and its text screen left, as without options.
  const std::string& t = c.p().terminale();
  const std::string& f = fedele.p().terminale();
  ASSERT_NE(t.rfind(RESO), std::string::npos) << "screen not given back";
  EXPECT_EQ(t.substr(t.rfind(RESO)), f.substr(f.rfind(RESO)));
  EXPECT_TRUE(c.restituito()) << "termios changed";
  EXPECT_EQ(c.p().stderrTesto(), "");

  if (m.nome == SIMBOLI.nome) {
    for (int g = 0; g < 2; ++g) {
      const std::string a = testo(scritti[g]);
      EXPECT_NE(a.find("Legenda:"), std::string::npos) << a;
      EXPECT_NE(scritti[g], senza[g]) << "chart " << g + 1 << " not annotated\n" << a;
    }
    return;
  }
  const auto atteso = prova::graficiDiPareggioPng(OPZIONI, CINQUE);
  for (int g = 0; g < 2; ++g) {
    const auto visto = m.nome == SIXEL.nome ? schermo::decodificaSixel(scritti[g])
                                            : schermo::decodificaKitty(scritti[g]).figura;
    EXPECT_EQ(diversi(visto, figura(atteso[g]), m.nome == KITTY.nome), 0) << "chart " << g + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Terminali, Annotati, testing::Values(SIXEL, KITTY, SIMBOLI),
                         [](const auto& i) { return std::string(i.param.nome); });

// Ctrl-C under an annotated chart: the terminal back, then the signal's end.
TEST(AnnotatiInterrotti, CtrlCRestituisceIlTerminale) {
  Corsa c(OPZIONI, SIMBOLI);
  c.primo();
  c.p().scrivi("\x03");
  c.p().attendi(c.p().finito(), 10s);
  EXPECT_EQ(c.p().stato(), 128 + SIGINT);
  EXPECT_NE(c.p().terminale().find(RESO), std::string::npos) << "screen not given back";
  EXPECT_TRUE(c.restituito()) << "termios changed";
}

// Under dash -i, which leaves the terminal's mode alone when a job stops:
// Ctrl-Z at the first chart gives the shell the terminal as it had it, fg
// takes it again and draws the chart anew, and the keys end the run.
TEST(AnnotatiInterrotti, CtrlZEFgSottoUnaShell) {
  const std::string pronto = "pronto$ ";
  prova::Opzioni o;
  o.argv = {"/bin/dash", "-i"};
  o.ambiente = {{"PS1", pronto}, {"ENV", "/dev/null"}, {"TERM", "xterm-256color"}};
  o.stdoutSulTerminale = o.stderrSulTerminale = true;
  o.colonne = 100;
  o.righe = 40;
  o.larghezzaPx = 1000;
  o.altezzaPx = 800;
  prova::Processo p(std::move(o));
  const dialogo::AltroCapo capo(p);
  ASSERT_TRUE(p.attendi(p.alTerminale(pronto)));
  const termios shell = capo.modo();
  p.svuotaTerminale();
  p.scrivi("./pareggio --banda --prezzi 25,35\n");
  pid_t pid = -1;
  p.attendi([&] { return (pid = prova::figlioDi(p.pid())) >= 0; }, 5s);
  ASSERT_GT(pid, 0);
  p.scrivi(CINQUE);
  ASSERT_TRUE(p.attendi(p.alTerminale("Premi un tasto per terminare")));
  p.svuotaTerminale();
  p.scrivi("k");
  ASSERT_TRUE(p.attendi(p.alTerminale("\x1b[c")));
  p.scrivi(SIXEL.risposta);
  ASSERT_TRUE(p.attendi(p.alTerminale(INIZIO_SIXEL, FINE_STRINGA))) << "no chart";
  p.attendi([&] { return !(capo.modo().c_lflag & ICANON); }, 5s);
  const termios grafico = capo.modo();

  p.svuotaTerminale();
  p.scrivi("\x1a");
  p.attendi([&] { return prova::fermo(pid); }, 5s);
  ASSERT_TRUE(prova::fermo(pid)) << "Ctrl-Z did not stop it";
  ASSERT_TRUE(p.attendi(p.alTerminale(pronto))) << "the shell did not take the terminal";
  EXPECT_NE(p.terminale().find(RESO), std::string::npos) << "the screen was not given back";
  EXPECT_TRUE(dialogo::stessoModo(capo.modo(), shell)) << "the mode was not given back";

  p.svuotaTerminale();
  p.scrivi("fg\n");
  ASSERT_TRUE(p.attendi(p.alTerminale(INIZIO_SIXEL, FINE_STRINGA))) << "not drawn again";
  EXPECT_LT(p.terminale().find(PRESO), p.terminale().find(INIZIO_SIXEL));
  p.attendi([&] { return dialogo::stessoModo(capo.modo(), grafico); }, 5s);
  EXPECT_TRUE(dialogo::stessoModo(capo.modo(), grafico)) << "the chart's mode did not come back";
  const auto figura = schermo::decodificaSixel(p.terminale());
  EXPECT_EQ(diversi(figura, ::figura(prova::graficiDiPareggioPng(OPZIONI, CINQUE)[0]), false), 0);

  p.svuotaTerminale();
  p.scrivi("k");
  ASSERT_TRUE(p.attendi(p.alTerminale(INIZIO_SIXEL, FINE_STRINGA))) << "no second chart";
  p.scrivi("k");
  ASSERT_TRUE(p.attendi(p.alTerminale(pronto))) << "the program did not end";
  p.scrivi("echo stato:$?\n");
  EXPECT_TRUE(p.attendi(p.alTerminale("stato:0")));
  EXPECT_TRUE(dialogo::stessoModo(capo.modo(), shell));
}

}  // namespace
