// The charts inside the terminal, on the real program: the test is the far
// end of the pseudo-terminal and answers the adapter's queries like a sixel
// terminal, a kitty terminal, a plain one or a silent one.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "charts/mappa.h"
#include "device/core/vga16.h"
#include "device/presentation/riduzione.h"
#include "dialogo_esecuzione.h"
#include "esempio.h"
#include "processo.h"
#include "stats/estremi.h"
#include "terminale_schermo.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;

const std::string ESEMPIO = "1\n50\n1\n2\n70\n1\n3\n90\n1\n4\n110\n0\n30\n";
const std::string DA1_SIXEL = "\x1b[?63;1;2;3;4;6;9;15;16;22;28;29c";
const std::string KITTY_OK = "\x1b_Gi=31;OK\x1b\\\x1b[?62;c";
const std::string VT100 = "\x1b[?1;2c";
const std::string ESCI = "\x1b[?25h\x1b[?1049l";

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
  // tuttoIlTerminale: keeps what reached the terminal before the charts too.
  void avvia(unsigned short colonne = 80, unsigned short righe = 24, unsigned short px = 0,
             unsigned short py = 0, const std::string& ingresso = ESEMPIO,
             std::map<std::string, std::string> ambiente = {}, bool tuttoIlTerminale = false) {
    prova::Opzioni o;
    o.ambiente = std::move(ambiente);
    o.argv = {prova::programma("pareggio")};
    o.stdinTesto = ingresso;
    o.colonne = colonne;
    o.righe = righe;
    righe_ = righe;
    o.larghezzaPx = px;
    o.altezzaPx = py;
    p_ = std::make_unique<prova::Processo>(std::move(o));
    capo_ = std::make_unique<dialogo::AltroCapo>(*p_);
    ASSERT_TRUE(p_->attendi(p_->inUscita("Premi un tasto per terminare\n")));
    if (!tuttoIlTerminale) p_->svuotaTerminale();
    p_->scrivi(" ");
  }
  // Waits for the adapter's query and answers it (nothing: a silent one).
  void rispondi(const std::string& risposta) {
    ASSERT_TRUE(p_->attendi(p_->alTerminale("\x1b[c"))) << "no query";
    EXPECT_NE(p_->terminale().find("\x1b[?1049h"), std::string::npos) << "alternate screen";
    EXPECT_NE(p_->terminale().find("\x1b[?25l"), std::string::npos) << "cursor hidden";
    p_->svuotaTerminale();
    if (!risposta.empty()) p_->scrivi(risposta);
  }
  // Waits until the chart is written whole (its last part, then its end
  // after that), then takes what came.
  std::string grafico(std::string_view ultimo, std::string_view fine) {
    if (!p_->attendi(p_->alTerminale(std::string(ultimo), std::string(fine))))
      ADD_FAILURE() << "no chart";
    return p_->prendiTerminale();
  }
  std::string sixel() { return grafico("\x1bP", "\x1b\\"); }
  std::string kitty() { return grafico("m=0;", "\x1b\\"); }
  std::string simboli(int righe = 24) {
    return grafico("\x1b[" + std::to_string(righe) + ";1H", "\x1b[0m");
  }
  void tasto() { p_->scrivi("x"); }
  void terminaEVerifica() {
    p_->attendi(p_->finito(), 10s);
    const auto stato = p_->stato();
    ASSERT_TRUE(stato) << "did not end";
    EXPECT_EQ(*stato, 0);
    const std::string& t = p_->terminale();
    EXPECT_NE(t.rfind(ESCI), std::string::npos) << "terminal not given back";
    // The text screen is left empty by scrolling, a line feed a row (the
    // terminal's line discipline adds the carriage returns), so that the
    // report stays in the terminal's scrollback.
    std::string a_capo;
    for (std::size_t i = 0; i < righe_; ++i) a_capo += "\r\n";
    EXPECT_TRUE(t.ends_with(ESCI + a_capo + "\x1b[H\x1b[J"))
        << "text screen not left empty after the charts";
    EXPECT_TRUE(dialogo::stessoModo(capo_->modo(), p_->modoIniziale())) << "termios changed";
  }

  void ridimensiona(unsigned short colonne, unsigned short righe) {
    p_->ridimensiona(colonne, righe);
    righe_ = righe;
  }

  std::unique_ptr<prova::Processo> p_;
  std::unique_ptr<dialogo::AltroCapo> capo_;
  std::size_t righe_ = 24;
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
  ASSERT_TRUE(p_->attendi(p_->alTerminale("\x1b[c")));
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
  EXPECT_TRUE(tutto.find("\u2580") != std::string::npos ||
              tutto.find("\u2584") != std::string::npos)
      << "no block symbols\n"
      << tutto;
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
  p_->attendi(prova::mai, 200ms);
  p_->scrivi("2;c");
  p_->attendi(prova::mai, 200ms);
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
  ridimensiona(100, 30);
  const std::string s = simboli(30);
  verificaSimboli(s.substr(s.rfind("\x1b[2J")), 100, 30);
  tasto();
  tasto();
  terminaEVerifica();
}

// The picture fits the text cells the terminal has, clear of the last row
// to a whole sixel band, whether the cell comes from the kernel's pixel
// size (with xterm's 2 px border or none), from CSI 14 t or CSI 16 t; sizes
// past any screen give the chart whole, never an overflow.
struct Misura {
  const char* nome;
  unsigned short colonne, righe, px, py;
  std::string risposta;
  int larghezza, altezza;  // the picture expected
};

const Misura MISURE[] = {
    {"xterm_80x24", 80, 24, 484, 316, DA1_SIXEL, 392, 294},
    {"senza_bordo_80x24", 80, 24, 480, 312, DA1_SIXEL, 392, 294},
    {"xterm_100x30", 100, 30, 604, 394, DA1_SIXEL, 496, 372},
    {"xterm_132x43", 132, 43, 796, 563, DA1_SIXEL, 640, 480},
    {"cella_16t", 80, 24, 0, 0, "\x1b[6;13;6t" + DA1_SIXEL, 392, 294},
    {"area_14t", 80, 24, 0, 0, "\x1b[4;316;484t" + DA1_SIXEL, 392, 294},
    {"celle_di_un_pixel", 80, 24, 80, 24, DA1_SIXEL, 24, 18},
    {"enorme_14t", 80, 24, 0, 0, "\x1b[4;100000000;100000000t" + DA1_SIXEL, 640, 480},
    {"massimo_16t", 80, 24, 0, 0, "\x1b[6;2147483647;2147483647t" + DA1_SIXEL, 640, 480},
    {"massimo_14t", 65535, 65535, 0, 0, "\x1b[4;2147483647;2147483647t" + DA1_SIXEL, 640, 480},
    {"winsz_65535", 80, 24, 65535, 65535, DA1_SIXEL, 640, 480},
    {"inKitty80x24", 80, 24, 640, 384, KITTY_OK, 512, 384},
    {"inKittyenorme", 65535, 65535, 65535, 65535, KITTY_OK, 640, 480},
    {"inKitty16t", 80, 24, 0, 0, "\x1b[6;2147483647;1t" + KITTY_OK, 80, 60},
};

class Dimensioni : public Terminale, public testing::WithParamInterface<Misura> {};

TEST_P(Dimensioni, IlGraficoEntraIntero) {
  const Misura& m = GetParam();
  avvia(m.colonne, m.righe, m.px, m.py);
  rispondi(m.risposta);
  const bool inKitty = m.risposta.find("_Gi=31;OK") != std::string::npos;
  for (int g = 1; g <= 2; ++g) {
    const std::optional<schermo::Figura> fig =
        inKitty ? schermo::decodificaKitty(kitty()).figura : schermo::decodificaSixel(sixel());
    ASSERT_TRUE(fig) << "chart " << g;
    EXPECT_EQ(fig->larghezza, m.larghezza) << "chart " << g;
    EXPECT_EQ(fig->altezza, m.altezza) << "chart " << g;
    EXPECT_EQ(diversi(*fig, ridotto(g, m.larghezza, m.altezza), inKitty), 0) << "chart " << g;
    tasto();
  }
  terminaEVerifica();
}

INSTANTIATE_TEST_SUITE_P(Terminali, Dimensioni, testing::ValuesIn(MISURE),
                         [](const auto& i) { return std::string(i.param.nome); });

// What a colour shows as, by the terminal's depth: the ANSI number, the
// nearest of xterm's 256 (worked out by hand from the cube and the greys),
// or the palette's exact RGB.
struct Profondita {
  const char* nome;
  std::map<std::string, std::string> ambiente;
  int (*codice)(const pareggio::Tavolozza&, int);
};

int ansi(const pareggio::Tavolozza&, int i) {
  static constexpr int A[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  return A[i];
}
int xterm256(const pareggio::Tavolozza&, int i) {
  static constexpr int X[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                240, 63, 83, 87, 203, 207, 227, 231};
  return X[i];
}
int vero(const pareggio::Tavolozza& t, int i) {
  return schermo::rgb(t[static_cast<std::size_t>(i)]);
}

const Profondita PROFONDITA[] = {
    {"ansi", {{"TERM", "xterm"}, {"COLORTERM", ""}}, ansi},
    {"xterm_256", {{"TERM", "xterm-256color"}, {"COLORTERM", ""}}, xterm256},
    {"truecolor", {{"TERM", "xterm"}, {"COLORTERM", "truecolor"}}, vero},
    {"24bit", {{"TERM", "xterm-256color"}, {"COLORTERM", "24bit"}}, vero},
};

// A dialogue: its points and price, typed as the user types them.
struct Dialogo {
  const char* nome;
  std::vector<pareggio::punto> punti;
  std::int16_t prezzo;

  std::string ingresso() const {
    std::string s;
    for (std::size_t i = 0; i < punti.size(); ++i)
      s += std::to_string(punti[i].x) + "\n" + std::to_string(punti[i].y) + "\n" +
           (i + 1 < punti.size() ? "1\n" : "0\n");
    return s + std::to_string(prezzo) + "\n";
  }
  // The run as the driver leaves it, the plot extent set, the in-memory
  // screen open: the chart's own mapping gives each point's pixel.
  pareggio::StatoRun stato() const {
    pareggio::StatoRun s = esempio::stato(punti, prezzo);
    esempio::apriSchermo();
    return s;
  }
};

// The twenty points of esempi/venti_negativi.txt, many negative, close
// together, one (7, 213.5) under the cost line's pixels.
std::vector<pareggio::punto> ventiNegativi() {
  std::vector<pareggio::punto> p;
  const float y[] = {-62.5f, -38,    -9.5f, 14,     41.5f, 63,  92.5f,  113, 139.5f, 162,
                     190,    213.5f, 238,   262.5f, 291,   312, 339.5f, 361, 389,    412.5f};
  for (int i = 0; i < 20; ++i) p.push_back({static_cast<float>(i - 4), y[i]});
  return p;
}

const Dialogo DIALOGHI[] = {
    {"esempio", {{1, 50}, {2, 70}, {3, 90}, {4, 110}}, 30},
    {"venti_negativi", ventiNegativi(), 40},
    // On every line: the cost line through all, the fixed-cost line and
    // the y axis through (0, 10), the x axis through (-1, 0).
    {"su_ogni_linea", {{-1, 0}, {0, 10}, {1, 20}, {2, 30}, {3, 40}}, 30},
};

struct Simboli {
  int colonne, righe;
  const Profondita* profondita;
  const Dialogo* dialogo;
};

std::string nome(const Simboli& c) {
  return std::string(c.dialogo->nome) + "_" + std::to_string(c.colonne) + "x" +
         std::to_string(c.righe) + "_" + c.profondita->nome;
}

void PrintTo(const Simboli& c, std::ostream* o) { *o << nome(c); }
void PrintTo(const Misura& m, std::ostream* o) { *o << m.nome; }

std::vector<Simboli> casiSimboli() {
  std::vector<Simboli> v;
  for (const Dialogo& d : DIALOGHI)
    for (auto [c, r] : {std::pair{80, 24}, {100, 30}, {132, 43}, {200, 60}, {300, 100}})
      for (const Profondita& p : PROFONDITA) v.push_back({c, r, &p, &d});
  return v;
}

// The colour a cell shows in its upper or lower half.
int meta(const schermo::Cella& c, bool sopra) {
  if (c.carattere == "\u2580") return sopra ? c.primo : c.fondo;
  return c.carattere == " " ? c.fondo : -1;
}

// Where a text starts, as (column, row); (-1, -1) if it is not there whole.
std::pair<int, int> trova(const schermo::Griglia& g, std::string_view t) {
  for (int y = 0; y < g.righe; ++y)
    for (int x = 0; x + static_cast<int>(t.size()) <= g.colonne; ++x) {
      bool si = true;
      for (std::size_t k = 0; k < t.size() && si; ++k)
        si = g.at(x + static_cast<int>(k), y).carattere == std::string(1, t[k]);
      if (si) return {x, y};
    }
  return {-1, -1};
}

class SimboliVeri : public Terminale, public testing::WithParamInterface<Simboli> {};

// Read from the cells as a person reads the chart: the legend's frame whole
// around its texts, each text a row of its own, evenly spaced, its sample
// on its row in its colour and on no other; each observed point one × in
// its colour in the cell that holds its pixel, and red nowhere else outside
// the legend; the origin's × where the axes cross.
TEST_P(SimboliVeri, LegendaEMarcatoriDiconoIlVero) {
  const Simboli& c = GetParam();
  const pareggio::StatoRun run = c.dialogo->stato();
  avvia(static_cast<unsigned short>(c.colonne), static_cast<unsigned short>(c.righe), 0, 0,
        c.dialogo->ingresso(), c.profondita->ambiente);
  rispondi(VT100);
  const pareggio::Tavolozza& t = pareggio::TAVOLOZZA_VGA16;
  constexpr int SFONDO = 15;
  auto codice = [&](int i) { return c.profondita->codice(t, i); };
  auto cella = [&](float x, float y) {
    return std::pair{pareggio::xToScreen(x) * c.colonne / pareggio::LARGHEZZA,
                     pareggio::yToScreen(y) * c.righe / pareggio::ALTEZZA};
  };
  struct Voce {
    const char* testo;
    int colore;
  };
  const Voce voci[] = {{"Legenda:", 4},        {"Retta_dei_ricavi", 1},
                       {"Retta_dei_costi", 2}, {"Retta_di_regressione", 12},
                       {"Dati_rilevati", 4},   {"Punto_medio", 3}};
  constexpr int CORNICE = 4, DATI = 4, MEDIO = 3, ASSI = 6;
  for (int grafico = 1; grafico <= 2; ++grafico) {
    const schermo::Griglia g = schermo::interpreta(simboli(c.righe), c.colonne, c.righe);
    std::string tutto;
    for (int y = 0; y < c.righe; ++y) tutto += g.riga(y) + "\n";
    SCOPED_TRACE("chart " + std::to_string(grafico) + "\n" + tutto);

    // The frame: from the top-left corner, its top edge, its left edge
    // down to the bottom, then the right edge and the bottom edge whole.
    int destra = 0, basso = 0;
    while (destra + 1 < c.colonne && meta(g.at(destra + 1, 0), true) == codice(CORNICE)) ++destra;
    while (basso + 1 < c.righe && meta(g.at(0, basso + 1), true) == codice(CORNICE) &&
           meta(g.at(0, basso + 1), false) == codice(CORNICE))
      ++basso;
    ASSERT_GT(destra, 0) << "no top edge";
    ASSERT_GT(basso, 0) << "no left edge";
    for (int y = 0; y <= basso; ++y)
      for (bool sopra : {true, false})
        EXPECT_EQ(meta(g.at(destra, y), sopra), codice(CORNICE)) << "right edge, row " << y;
    for (int x = 0; x <= destra; ++x)
      EXPECT_EQ(meta(g.at(x, basso), false), codice(CORNICE)) << "bottom edge, column " << x;

    std::vector<std::pair<int, int>> posti;
    for (const Voce& v : voci) {
      const auto p = trova(g, v.testo);
      posti.push_back(p);
      ASSERT_GE(p.first, 0) << v.testo;
      EXPECT_EQ(g.at(p.first, p.second).primo, codice(v.colore)) << v.testo;
      EXPECT_EQ(g.at(p.first, p.second).fondo, codice(SFONDO)) << v.testo;
      EXPECT_TRUE(p.first > 0 && p.first + static_cast<int>(std::strlen(v.testo)) <= destra &&
                  p.second > 0 && p.second < basso)
          << v.testo << " not inside the frame";
    }
    for (std::size_t i = 2; i < posti.size(); ++i)
      EXPECT_EQ(posti[i].second - posti[i - 1].second, posti[1].second - posti[0].second)
          << voci[i].testo << ": rows unevenly spaced";
    auto campione = [&](std::pair<int, int> posto, int colore) {
      for (int x = 1; x < posto.first; ++x)
        if (meta(g.at(x, posto.second), true) == codice(colore)) return true;
      return false;
    };
    for (std::size_t i = 1; i < std::size(voci); ++i) {
      EXPECT_TRUE(campione(posti[i], voci[i].colore)) << voci[i].testo << ": no sample on its row";
      for (std::size_t j = 1; j < std::size(voci); ++j)
        if (j != i && voci[j].colore != voci[i].colore) {
          EXPECT_FALSE(campione(posti[j], voci[i].colore))
              << voci[i].testo << "'s colour beside " << voci[j].testo;
        }
    }
    auto nellaLegenda = [&](std::pair<int, int> k) {
      return k.first <= destra && k.second <= basso;
    };
    auto colore = [&](const schermo::Cella& k) {
      for (int q = 0; q < 16; ++q)
        if (codice(q) == k.primo) return q;
      return -1;
    };

    // The markers: the data's on chart 1 (where the mean's does not share
    // the cell: it matters more), the origin's on both.
    std::set<std::pair<int, int>> dati;
    if (grafico == 1) {
      const auto medio = cella(run.mediax / run.numDati, run.mediay / run.numDati);
      for (const pareggio::punto& p : run.dati) {
        const auto k = cella(p.x, p.y);
        if (nellaLegenda(k)) continue;
        const schermo::Cella& x = g.at(k.first, k.second);
        EXPECT_EQ(x.carattere, "\u00d7") << "no marker for (" << p.x << ", " << p.y << ")";
        EXPECT_EQ(colore(x), k == medio ? MEDIO : DATI) << "(" << p.x << ", " << p.y << ")";
        if (k != medio) dati.insert(k);
      }
    }
    const auto [ox, oy] = cella(0, 0);
    if (!dati.count({ox, oy})) {
      EXPECT_EQ(g.at(ox, oy).carattere, "\u00d7") << "no marker at the origin";
      EXPECT_EQ(colore(g.at(ox, oy)), ASSI);
    }
    // Each axis that is drawn (the extent reaches zero across it) lies in
    // the origin's row or column: more of its cells there than in the rows
    // or columns beside it.
    auto asse = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= c.colonne || y >= c.righe) return 0;
      const schermo::Cella& k = g.at(x, y);
      return int{meta(k, true) == codice(ASSI) || meta(k, false) == codice(ASSI) ||
                 (k.carattere == "\u00d7" && k.fondo == codice(ASSI))};
    };
    auto lungo = [&](int x0, int y0, int dx, int dy) {
      int n = 0;
      for (int x = x0, y = y0; x < c.colonne && y < c.righe; x += dx, y += dy) n += asse(x, y);
      return n;
    };
    using pareggio::minX, pareggio::maxX, pareggio::minY, pareggio::maxY;
    for (int d : {-1, 1}) {
      if (minY <= 0 && 0 <= maxY) {
        EXPECT_GT(lungo(0, oy, 1, 0), lungo(0, oy + d, 1, 0)) << "x axis off the origin's row";
      }
      if (minX <= 0 && 0 <= maxX) {
        EXPECT_GT(lungo(ox, 0, 0, 1), lungo(ox + d, 0, 0, 1)) << "y axis off the origin's column";
      }
    }

    // Red outside the legend is the data's markers, one a cell, no more.
    int croci = 0;
    for (int y = 0; y < c.righe; ++y)
      for (int x = 0; x < c.colonne; ++x) {
        if (nellaLegenda({x, y})) continue;
        const schermo::Cella& k = g.at(x, y);
        if (k.carattere == "\u00d7") {
          croci += colore(k) == DATI;
          continue;
        }
        for (bool sopra : {true, false})
          EXPECT_NE(meta(k, sopra), codice(DATI)) << "red block at " << x << "," << y;
      }
    EXPECT_EQ(croci, static_cast<int>(dati.size()));
    tasto();
  }
  terminaEVerifica();
}

INSTANTIATE_TEST_SUITE_P(Terminali, SimboliVeri, testing::ValuesIn(casiSimboli()),
                         [](const auto& i) { return nome(i.param); });

// A terminal that says it is dumb gets not one escape sequence, from the
// report's key to the end: each chart as plain lines, a row less than the
// screen, printed once, keys as usual, the same status.
TEST_F(Terminale, MutoSoloTestoSemplice) {
  avvia(80, 24, 0, 0, ESEMPIO, {{"TERM", "dumb"}, {"COLORTERM", "truecolor"}}, true);
  for (const char* ultimo : {"Punto_medio", "PEq"}) {
    ASSERT_TRUE(p_->attendi(p_->alTerminale(ultimo))) << ultimo << "\n" << p_->terminale();
    tasto();
  }
  p_->attendi(p_->finito(), 10s);
  const auto stato = p_->stato();
  ASSERT_TRUE(stato) << "did not end";
  EXPECT_EQ(*stato, 0);
  const std::string& t = p_->terminale();
  EXPECT_EQ(t.find('\x1b'), std::string::npos) << t;
  for (const char c : t)
    EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) << "not plain ASCII: " << int(c);
  // Two charts of 23 lines, no line wider than the screen.
  std::size_t righe = 0;
  for (std::size_t i = 0, fine; (fine = t.find("\r\n", i)) != std::string::npos;
       i = fine + 2, ++righe)
    EXPECT_LE(fine - i, 80u);
  EXPECT_EQ(righe, 2u * 23u);
  for (const char* testo : {"Legenda:", "Retta_dei_ricavi", "Punto_medio", "Pm", "PEq", "x"})
    EXPECT_NE(t.find(testo), std::string::npos) << testo;
  EXPECT_TRUE(dialogo::stessoModo(capo_->modo(), p_->modoIniziale())) << "termios changed";
}

// Ended by a signal under its chart, a dumb terminal gets no escape
// sequence either.
TEST_F(Terminale, MutoInterrottoSenzaSequenze) {
  avvia(80, 24, 0, 0, ESEMPIO, {{"TERM", "dumb"}}, true);
  ASSERT_TRUE(p_->attendi(p_->alTerminale("Punto_medio")));
  p_->segnale(SIGTERM);
  p_->attendi(p_->finito(), 10s);
  ASSERT_TRUE(p_->stato()) << "did not end";
  EXPECT_EQ(p_->terminale().find('\x1b'), std::string::npos) << p_->terminale();
  EXPECT_TRUE(dialogo::stessoModo(capo_->modo(), p_->modoIniziale())) << "termios changed";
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
  p_->attendi(p_->finito(), 10s);
  ASSERT_TRUE(p_->stato()) << "did not end";
  EXPECT_NE(p_->terminale().find(ESCI), std::string::npos) << "terminal not given back";
  EXPECT_TRUE(dialogo::stessoModo(capo_->modo(), p_->modoIniziale())) << "termios changed";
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
  p_->attendi(p_->finito(), 10s);
  const auto stato = p_->stato();
  ASSERT_TRUE(stato) << "did not end";
  EXPECT_EQ(*stato, 1);
  EXPECT_TRUE(p_->stderrTesto().starts_with("Floating point error: ")) << p_->stderrTesto();
  EXPECT_TRUE(p_->terminale().ends_with(ESCI)) << "text screen cleared, or terminal not given back";
  EXPECT_TRUE(dialogo::stessoModo(capo_->modo(), p_->modoIniziale())) << "termios changed";
}

TEST_F(Terminale, TerminaleChiusoNonBlocca) {
  avvia();
  rispondi(VT100);
  simboli();
  capo_.reset();  // its hold would keep the terminal there
  p_->chiudiTerminale();
  p_->attendi(p_->finito(), 10s);
  EXPECT_TRUE(p_->stato()) << "hangs without its terminal";
}

}  // namespace
