// The charts inside the terminal, on the real program: the test is the far
// end of the pseudo-terminal and answers the adapter's queries like a sixel
// terminal, a kitty terminal, a plain one or a silent one.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "esempio.h"
#include "../device/terminale_schermo.h"
#include "device/terminal/terminale_riduzione.h"
#include "dialogo_esecuzione.h"
#include "processo.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;

const std::string ESEMPIO = "1\n50\n1\n2\n70\n1\n3\n90\n1\n4\n110\n0\n30\n";
const std::string DA1_SIXEL = "\x1b[?63;1;2;3;4;6;9;15;16;22;28;29c";
const std::string KITTY_OK = "\x1b_Gi=31;OK\x1b\\\x1b[?62;c";
const std::string VT100 = "\x1b[?1;2c";
const std::string ESCI = "\x1b[?25h\x1b[?1049l";

// The mode every pseudo-terminal starts in: what the program must leave.
termios modoIniziale() {
  int m = -1, s = -1;
  termios t{};
  if (::openpty(&m, &s, nullptr, nullptr, nullptr) == 0) {
    ::tcgetattr(s, &t);
    ::close(m);
    ::close(s);
  }
  return t;
}

// The charts as the device draws them, in RGB.
const schermo::Figura& atteso(int grafico) {
  static schermo::Figura f[2];
  schermo::Figura& g = f[grafico - 1];
  if (g.pixel.empty()) {
    const pareggio::Fotogramma fg = esempio::grafico(grafico);
    g.larghezza = pareggio::LARGHEZZA;
    g.altezza = pareggio::ALTEZZA;
    for (int y = 0; y < g.altezza; ++y)
      for (int x = 0; x < g.larghezza; ++x) g.pixel.push_back(fg.rgb(x, y));
  }
  return g;
}

// The chart reduced as the adapter reduces it for a small terminal.
schermo::Figura ridotto(int grafico, int w, int h) {
  const pareggio::Immagine r = pareggio::immagineDaMostrare(esempio::grafico(grafico), w, h);
  schermo::Figura f{w, h, {}};
  for (std::uint8_t i : r.indici) f.pixel.push_back(r.colori[i]);
  return f;
}

int diversi(const schermo::Figura& a, const schermo::Figura& b, bool esatto) {
  if (a.larghezza != b.larghezza || a.altezza != b.altezza) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.pixel.size(); ++i)
    n += esatto ? !(a.pixel[i] == b.pixel[i]) : !schermo::quasiUguale(a.pixel[i], b.pixel[i]);
  return n;
}

// One run: the dialogue piped in, the keys and the replies on the terminal.
class Terminale : public testing::Test {
 protected:
  void avvia(unsigned short colonne = 80, unsigned short righe = 24, unsigned short px = 0,
             unsigned short py = 0, const std::string& ingresso = ESEMPIO) {
    prova::Opzioni o;
    o.argv = {prova::programma("pareggio")};
    o.stdinTesto = ingresso;
    o.colonne = colonne;
    o.righe = righe;
    o.larghezzaPx = px;
    o.altezzaPx = py;
    p_ = std::make_unique<prova::Processo>(std::move(o));
    capo_ = std::make_unique<dialogo::AltroCapo>(*p_);
    ASSERT_TRUE(p_->attendiUscita("Premi un tasto per terminare\n"));
    p_->svuotaTerminale();
    p_->scrivi(" ");
  }
  // Waits for the adapter's query and answers it (nothing: a silent one).
  void rispondi(const std::string& risposta) {
    ASSERT_TRUE(p_->attendiTerminale("\x1b[c")) << "no query";
    EXPECT_NE(p_->terminale().find("\x1b[?1049h"), std::string::npos) << "alternate screen";
    EXPECT_NE(p_->terminale().find("\x1b[?25l"), std::string::npos) << "cursor hidden";
    p_->svuotaTerminale();
    if (!risposta.empty()) p_->scrivi(risposta);
  }
  // Waits until the chart is written whole (its last part, then its end
  // after that), then takes what came.
  std::string grafico(std::string_view ultimo, std::string_view fine) {
    std::string s;
    if (!p_->prendiTerminale(ultimo, fine, s)) ADD_FAILURE() << "no chart";
    return s;
  }
  std::string sixel() { return grafico("\x1bP", "\x1b\\"); }
  std::string kitty() { return grafico("m=0;", "\x1b\\"); }
  std::string simboli(int righe = 24) {
    return grafico("\x1b[" + std::to_string(righe) + ";1H", "\x1b[0m");
  }
  void tasto() { p_->scrivi("x"); }
  void terminaEVerifica() {
    const auto stato = p_->attendiFine(10s);
    ASSERT_TRUE(stato) << "did not end";
    EXPECT_EQ(*stato, 0);
    const std::string& t = p_->terminale();
    EXPECT_NE(t.rfind(ESCI), std::string::npos) << "terminal not given back";
    EXPECT_NE(t.rfind(ESCI + "\x1b[H\x1b[2J"), std::string::npos)
        << "text screen not left empty after the charts";
    EXPECT_TRUE(dialogo::stessoModo(capo_->modo(), modoIniziale())) << "termios changed";
  }

  std::unique_ptr<prova::Processo> p_;
  std::unique_ptr<dialogo::AltroCapo> capo_;
};

TEST_F(Terminale, SixelMostraIPixelDelGrafico) {
  avvia(100, 40, 1000, 800);
  rispondi(DA1_SIXEL);
  for (int g = 1; g <= 2; ++g) {
    const std::string s = sixel();
    const auto fig = schermo::decodificaSixel(s);
    ASSERT_TRUE(fig) << "chart " << g;
    EXPECT_EQ(diversi(*fig, atteso(g), false), 0) << "chart " << g;
    tasto();
  }
  terminaEVerifica();
}

// 640 x 384 pixels, one row kept clear to a whole sixel band (23 rows of
// 16 px hold 61 bands): the chart scaled to fit, whole.
TEST_F(Terminale, SixelInUnTerminalePiccoloEntraTutto) {
  avvia(80, 24, 640, 384);
  rispondi(DA1_SIXEL);
  const auto fig = schermo::decodificaSixel(sixel());
  ASSERT_TRUE(fig);
  EXPECT_EQ(fig->larghezza, 488);
  EXPECT_EQ(fig->altezza, 366);
  EXPECT_EQ(diversi(*fig, ridotto(1, 488, 366), false), 0);
  tasto();
  tasto();
  terminaEVerifica();
}

// No pixel size from the kernel: the terminal is asked with CSI 14 t.
TEST_F(Terminale, SixelChiedeLaDimensioneInPixel) {
  avvia(100, 40);
  ASSERT_TRUE(p_->attendiTerminale("\x1b[c"));
  EXPECT_NE(p_->terminale().find("\x1b[14t"), std::string::npos);
  p_->svuotaTerminale();
  p_->scrivi("\x1b[4;800;1000t" + DA1_SIXEL);
  const auto fig = schermo::decodificaSixel(sixel());
  ASSERT_TRUE(fig);
  EXPECT_EQ(diversi(*fig, atteso(1), false), 0);
  tasto();
  tasto();
  terminaEVerifica();
}

TEST_F(Terminale, KittyMostraIPixelEsatti) {
  avvia(100, 40, 1000, 800);
  rispondi(KITTY_OK);
  for (int g = 1; g <= 2; ++g) {
    const schermo::Kitty k = schermo::decodificaKitty(kitty());
    ASSERT_TRUE(k.figura) << "chart " << g;
    EXPECT_EQ(diversi(*k.figura, atteso(g), true), 0) << "chart " << g;
    tasto();
  }
  terminaEVerifica();
}

// The plain terminal gets symbols with the legend as characters.
void verificaSimboli(const std::string& s, int colonne, int righe) {
  const schermo::Griglia g = schermo::interpreta(s, colonne, righe);
  std::string tutto;
  for (int y = 0; y < righe; ++y) tutto += g.riga(y) + "\n";
  for (const char* t : {"Legenda:", "Retta_dei_ricavi", "Retta_dei_costi", "Retta_di_regressione",
                        "Dati_rilevati", "Punto_medio", "O"})
    EXPECT_NE(tutto.find(t), std::string::npos) << t << "\n" << tutto;
  EXPECT_TRUE(tutto.find("\u2580") != std::string::npos || tutto.find("\u2584") != std::string::npos)
      << "no block symbols\n" << tutto;
  EXPECT_EQ(s.find("\x1bP"), std::string::npos) << "sixel sent to a plain terminal";
  EXPECT_EQ(s.find("\x1b_Ga=T"), std::string::npos) << "kitty image sent to a plain terminal";
}

TEST_F(Terminale, SempliceHaISimboli) {
  avvia();
  rispondi(VT100);
  verificaSimboli(simboli(), 80, 24);
  tasto();
  const std::string s = simboli();
  verificaSimboli(s, 80, 24);
  EXPECT_NE(s.find("PEq"), std::string::npos);
  tasto();
  terminaEVerifica();
}

TEST_F(Terminale, MutoFinisceComunque) {
  avvia();
  rispondi("");
  verificaSimboli(simboli(), 80, 24);
  tasto();
  simboli();
  tasto();
  terminaEVerifica();
}

// A reply that arrives late, split, between keys is not a key press.
TEST_F(Terminale, RispostaTardivaNonEUnTasto) {
  avvia();
  rispondi("");
  simboli();
  p_->scrivi("\x1b[?6");
  p_->raccogli(200ms);
  p_->scrivi("2;c");
  p_->raccogli(200ms);
  EXPECT_EQ(p_->terminale().find("PEq"), std::string::npos) << "the reply moved to chart 2";
  tasto();
  EXPECT_NE(simboli().find("PEq"), std::string::npos);
  tasto();
  terminaEVerifica();
}

TEST_F(Terminale, RidimensionatoSiRidisegna) {
  avvia();
  rispondi(VT100);
  simboli();
  p_->ridimensiona(100, 30);
  const std::string s = simboli(30);
  verificaSimboli(s.substr(s.rfind("\x1b[2J")), 100, 30);
  tasto();
  tasto();
  terminaEVerifica();
}

struct Uscita {
  const char* nome;
  int segnale;  // 0: Ctrl-C typed on the terminal
};

class Interrotto : public Terminale, public testing::WithParamInterface<Uscita> {};

TEST_P(Interrotto, RestituisceIlTerminale) {
  avvia();
  rispondi(VT100);
  simboli();
  if (GetParam().segnale) p_->segnale(GetParam().segnale);
  else p_->scrivi("\x03");
  ASSERT_TRUE(p_->attendiFine(10s)) << "did not end";
  EXPECT_NE(p_->terminale().find(ESCI), std::string::npos) << "terminal not given back";
  EXPECT_TRUE(dialogo::stessoModo(capo_->modo(), modoIniziale())) << "termios changed";
}

INSTANTIATE_TEST_SUITE_P(Uscite, Interrotto,
                         testing::Values(Uscita{"sigterm", SIGTERM}, Uscita{"sighup", SIGHUP},
                                         Uscita{"ctrl_c", 0}),
                         [](const auto& i) { return std::string(i.param.nome); });

// The terminal closing under the chart: the program ends, never hangs.
// A fault while the chart is being drawn (every y at -1: a zero-height
// extent) gives the terminal back, but leaves the text screen as it was, so
// that the report stays above the fault message.
TEST_F(Terminale, UnGuastoLasciaLoSchermoDiTesto) {
  avvia(80, 24, 0, 0, "1\n-1\n1\n2\n-1\n0\n1\n");
  rispondi(VT100);
  const auto stato = p_->attendiFine(10s);
  ASSERT_TRUE(stato) << "did not end";
  EXPECT_EQ(*stato, 1);
  EXPECT_TRUE(p_->stderrTesto().starts_with("Floating point error: ")) << p_->stderrTesto();
  EXPECT_TRUE(p_->terminale().ends_with(ESCI)) << "text screen cleared, or terminal not given back";
  EXPECT_TRUE(dialogo::stessoModo(capo_->modo(), modoIniziale())) << "termios changed";
}

TEST_F(Terminale, TerminaleChiusoNonBlocca) {
  avvia();
  rispondi(VT100);
  simboli();
  capo_.reset();  // its hold would keep the terminal there
  p_->chiudiTerminale();
  EXPECT_TRUE(p_->attendiFine(10s)) << "hangs without its terminal";
}

}  // namespace
