// pareggio-png end to end: the dialogue on its standard input, the two charts
// as PNG files, every mark standing where an independent computation of the
// mapping puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "copia_programma.h"
#include "device/core/vga16.h"
#include "dialogo_modello.h"
#include "immagine.h"
#include "processo.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int W = 640, H = 480;

// ---------------------------------------------------------------- pictures

using pareggio::Rgb;
constexpr const pareggio::Tavolozza& PALETTE = pareggio::TAVOLOZZA_VGA16;
constexpr int BIANCO = 15;

// A chart as palette indices, read back from the colours a PNG shows.
struct Indici {
  std::vector<int> indice;  // -1: a colour outside the palette
  int operator()(int x, int y) const { return indice[static_cast<std::size_t>(y * W + x)]; }
};

std::optional<Indici> leggiGrafico(const fs::path& file, std::string& errore) {
  const auto png = prova::leggiPng(file, &errore);
  if (!png) return std::nullopt;
  if (png->larghezza != W || png->altezza != H) {
    errore = "size " + std::to_string(png->larghezza) + "x" + std::to_string(png->altezza);
    return std::nullopt;
  }
  Indici im{std::vector<int>(W * H, -1)};
  for (std::size_t i = 0; i < im.indice.size(); ++i) {
    const Rgb c{png->pixel[i].r, png->pixel[i].g, png->pixel[i].b};
    // White is the background (index 0 shown as 15) or 15 itself: the charts
    // draw in neither, so both read as 15.
    for (int k = 15; k >= 0; --k)
      if (PALETTE[static_cast<std::size_t>(k)] == c) {
        im.indice[i] = k;
        break;
      }
  }
  return im;
}

// ---------------------------------------------------- the model, written out

// Float stores of long double results, as the program makes them.
float f(long double v) { return static_cast<float>(v); }

struct Dialogo {
  dialogo::Punti punti;  // as typed
  std::string prezzo;
  std::string testo() const { return dialogo::digitato(punti, prezzo); }
};

void PrintTo(const Dialogo& d, std::ostream* os) {
  for (auto& [x, y] : d.punti) *os << "(" << x << ", " << y << ") ";
  *os << "price " << d.prezzo;
}

// The report's values and the extent the charts map.
struct Modello : dialogo::Valori {
  float minX = -1, maxX = -32768, minY = -1, maxY = -32768;

  void allarga(float x, float y) {
    if (x < minX) minX = x;
    else if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    else if (y > maxY) maxY = y;
  }

  // The column and row before truncation.
  long double X(float x) const {
    const long double xm = minX > -1 ? -1.0L : minX;
    return (x - xm) * (639 - 50.0L) / (maxX - xm) + 25;
  }
  long double Y(float y) const {
    const long double ym = minY > -1 ? -1.0L : minY;
    return (479 - 25) - (y - ym) * (479 - 50.0L) / (maxY - ym);
  }
};

// The model of a dialogue, or nothing when the run would end with a fault.
std::optional<Modello> calcola(const Dialogo& d) {
  const dialogo::Atteso a = dialogo::modello(d.punti, d.prezzo);
  if (!a.err.empty()) return std::nullopt;
  Modello m{a.valori};
  for (auto [x, y] : m.punti) m.allarga(x, y);
  m.allarga(m.xEq, m.yEq);
  const long double xm = m.minX > -1 ? -1.0L : m.minX;
  const long double ym = m.minY > -1 ? -1.0L : m.minY;
  if (m.maxX == xm || m.maxY == ym) return std::nullopt;
  return m;
}

// ------------------------------------------------ what each chart should show

// One mark of a chart: which pixels it may paint, and which it must.
struct Segno {
  enum class Tipo { marcatore, linea, testo, cornice } tipo;
  int colore;
  std::string nome;
  // marker: centre; text: top-left; frame: corners
  long double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool intera = true;  // a line between whole-pixel end points
  std::string testo;

  static bool fuori(long double x, long double y) { return x < 0 || y < 0 || x >= W || y >= H; }

  // Distance across the line's major axis; its major range, end points in.
  bool suLinea(int x, int y) const {
    const long double dx = x1 - x0, dy = y1 - y0;
    const long double tolleranza = intera ? 1.0L : 1.5L;
    const long double margine = intera ? 0.0L : 1.0L;
    if (std::fabs(dx) >= std::fabs(dy)) {
      if (x < std::fmin(x0, x1) - margine || x > std::fmax(x0, x1) + margine) return false;
      const long double yl = dx == 0 ? y0 : y0 + (x - x0) * (dy / dx);
      return std::fabs(y - yl) <= tolleranza;
    }
    if (y < std::fmin(y0, y1) - margine || y > std::fmax(y0, y1) + margine) return false;
    const long double xl = x0 + (y - y0) * (dx / dy);
    return std::fabs(x - xl) <= tolleranza;
  }

  bool puo(int x, int y) const {
    switch (tipo) {
      case Tipo::marcatore: {
        const int cx = static_cast<int>(x0), cy = static_cast<int>(y0);
        const int ddx = x - cx, ddy = y - cy;
        return (std::abs(ddx) == 1 && std::abs(ddy) == 1) || (ddx == 0 && ddy == 0);
      }
      case Tipo::linea: return suLinea(x, y);
      case Tipo::testo:
        return x >= x0 && x < x0 + 8 * static_cast<long double>(testo.size()) && y >= y0 &&
               y < y0 + 8;
      case Tipo::cornice:
        return ((x == x0 || x == x1) && y >= y0 && y <= y1) ||
               ((y == y0 || y == y1) && x >= x0 && x <= x1);
    }
    return false;
  }
};

using Grafico = std::vector<Segno>;

Segno marcatore(long double x, long double y, int colore, std::string nome) {
  return {Segno::Tipo::marcatore,
          colore,
          std::move(nome),
          std::trunc(x),
          std::trunc(y),
          0,
          0,
          true,
          {}};
}

void punto(Grafico& g, const Modello& m, float x, float y, int colore, const std::string& nome,
           const char* etichetta = nullptr) {
  const long double cx = std::trunc(m.X(x)), cy = std::trunc(m.Y(y));
  g.push_back(marcatore(cx, cy, colore, nome));
  if (etichetta)
    g.push_back(
        {Segno::Tipo::testo, colore, nome + " label", cx + 5, cy + 5, 0, 0, true, etichetta});
}

void segmento(Grafico& g, long double x0, long double y0, long double x1, long double y1,
              int colore, const std::string& nome) {
  auto entra = [](long double v) { return std::fabs(std::trunc(v)) <= 32767; };
  const bool intera = entra(x0) && entra(y0) && entra(x1) && entra(y1);
  if (intera) {
    x0 = std::trunc(x0), y0 = std::trunc(y0), x1 = std::trunc(x1), y1 = std::trunc(y1);
  }
  g.push_back({Segno::Tipo::linea, colore, nome, x0, y0, x1, y1, intera, {}});
}

void retta(Grafico& g, const Modello& m, float a, float b, int colore, const std::string& nome) {
  const float y0 = f(static_cast<long double>(a) * m.minX + b);
  const float y1 = f(static_cast<long double>(a) * m.maxX + b);
  segmento(g, m.X(m.minX), m.Y(y0), m.X(m.maxX), m.Y(y1), colore, nome);
}

void assi(Grafico& g, const Modello& m) {
  if (m.minY <= 0 && 0 <= m.maxY)
    segmento(g, m.X(m.minX), m.Y(0), m.X(m.maxX), m.Y(0), 6, "x axis");
  if (m.minX <= 0 && 0 <= m.maxX)
    segmento(g, m.X(0), m.Y(m.minY), m.X(0), m.Y(m.maxY), 6, "y axis");
  punto(g, m, 0, 0, 6, "origin", "O");
}

void regressione(Grafico& g, const Modello& m) {
  const float a = f(static_cast<long double>(m.covarxy) / m.varx);
  const float b =
      f(m.sy / static_cast<long double>(m.n) - (static_cast<long double>(a) * m.sx) / m.n);
  retta(g, m, a, b, 12, "cost line");
}

void legenda(Grafico& g) {
  g.push_back({Segno::Tipo::cornice, 4, "legend frame", 0, 0, 200, 110, true, {}});
  g.push_back({Segno::Tipo::testo, 4, "legend title", 2, 2, 0, 0, true, "Legenda:"});
  const std::array<std::pair<int, const char*>, 5> voci{{{1, "Retta_dei_ricavi"},
                                                         {2, "Retta_dei_costi"},
                                                         {12, "Retta_di_regressione"},
                                                         {4, "Dati_rilevati"},
                                                         {3, "Punto_medio"}}};
  for (int i = 0; i < 5; ++i) {
    const auto [colore, testo] = voci[static_cast<std::size_t>(i)];
    const int yText = (i + 1) * 18 + 2;
    g.push_back({Segno::Tipo::linea,
                 colore,
                 std::string(testo) + " sample",
                 2,
                 static_cast<long double>(yText + 4),
                 19,
                 static_cast<long double>(yText + 4),
                 true,
                 {}});
    g.push_back({Segno::Tipo::testo, colore, testo, 24, static_cast<long double>(yText), 0, 0, true,
                 testo});
  }
}

Grafico primoGrafico(const Modello& m) {
  Grafico g;
  assi(g, m);
  for (std::size_t i = 0; i < m.punti.size(); ++i)
    punto(g, m, m.punti[i].first, m.punti[i].second, 4, "point " + std::to_string(i));
  regressione(g, m);
  const long double a = static_cast<long double>(m.covarxy) / m.varx;
  retta(g, m, 0, f(m.sy / static_cast<long double>(m.n) - (a * m.sx) / m.n), 2, "fixed costs");
  punto(g, m, f(m.sx / static_cast<long double>(m.n)), f(m.sy / static_cast<long double>(m.n)), 3,
        "mean point", "Pm");
  legenda(g);
  return g;
}

Grafico secondoGrafico(const Modello& m) {
  Grafico g;
  assi(g, m);
  regressione(g, m);
  retta(g, m, m.prezzo, 0, 1, "revenue line");
  punto(g, m, m.xEq, m.yEq, 3, "break-even point", "PEq");
  legenda(g);
  return g;
}

// ------------------------------------------------------------- the check

// A pixel that a mark after the k-th may have painted in its own colour.
bool copertoDopo(const Grafico& g, std::size_t k, const Indici& im, int x, int y) {
  for (std::size_t j = k + 1; j < g.size(); ++j)
    if (g[j].colore == im(x, y) && g[j].puo(x, y)) return true;
  return false;
}

bool visto(const Segno& s, std::size_t k, const Grafico& g, const Indici& im, int x, int y) {
  return im(x, y) == s.colore || copertoDopo(g, k, im, x, y);
}

// The marks across one column or row, for a failure's message.
std::string dintorni(const Indici& im, bool colonna, int t) {
  std::string r;
  for (int u = 0; u < (colonna ? H : W); ++u) {
    const int c = colonna ? im(t, u) : im(u, t);
    if (c != BIANCO) r += std::to_string(u) + ":" + std::to_string(c) + " ";
  }
  return r;
}

// Every pixel is background or belongs to a mark of its colour; every mark
// shows, except where a later one covers it.
void confronta(const Grafico& g, const Indici& im, const std::string& quale) {
  SCOPED_TRACE(quale);
  int estranei = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int c = im(x, y);
      if (c == BIANCO) continue;
      bool spiegato = false;
      for (const auto& s : g) spiegato = spiegato || (s.colore == c && s.puo(x, y));
      if (!spiegato && ++estranei <= 10)
        ADD_FAILURE() << "pixel " << x << "," << y << " in colour " << c << " belongs to no mark";
    }
  EXPECT_EQ(estranei, 0);

  for (std::size_t k = 0; k < g.size(); ++k) {
    const Segno& s = g[k];
    switch (s.tipo) {
      case Segno::Tipo::marcatore:
        for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}}) {
          const long double x = s.x0 + dx, y = s.y0 + dy;
          if (Segno::fuori(x, y)) continue;
          EXPECT_TRUE(visto(s, k, g, im, static_cast<int>(x), static_cast<int>(y)))
              << s.nome << " at " << x << "," << y;
        }
        break;
      case Segno::Tipo::cornice:
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x)
            if (s.puo(x, y)) {
              EXPECT_TRUE(visto(s, k, g, im, x, y)) << s.nome << " at " << x << "," << y;
            }
        break;
      case Segno::Tipo::testo:
        for (std::size_t i = 0; i < s.testo.size(); ++i) {
          const int cx = static_cast<int>(s.x0) + 8 * static_cast<int>(i),
                    cy = static_cast<int>(s.y0);
          if (s.testo[i] == ' ' || Segno::fuori(cx, cy) || Segno::fuori(cx + 7, cy + 7)) continue;
          bool c = false;
          for (int y = cy; y < cy + 8; ++y)
            for (int x = cx; x < cx + 8; ++x) c = c || im(x, y) == s.colore;
          EXPECT_TRUE(c) << s.nome << ": character " << i << " at " << cx << "," << cy;
        }
        break;
      case Segno::Tipo::linea: {
        // Along the major axis, every step on the screen shows a pixel.
        const bool orizzontale = std::fabs(s.x1 - s.x0) >= std::fabs(s.y1 - s.y0);
        const int estensione = orizzontale ? W : H;
        const long double da = orizzontale ? std::fmin(s.x0, s.x1) : std::fmin(s.y0, s.y1);
        const long double a = orizzontale ? std::fmax(s.x0, s.x1) : std::fmax(s.y0, s.y1);
        const long double margine = s.intera ? 0 : 1;
        int mancanti = 0;
        for (int t = 0; t < estensione; ++t) {
          if (t < da + margine || t > a - margine) continue;
          // Where the ideal line is so near the edge that its pixel may
          // fall just off the screen, nothing must show.
          const long double ideale =
              orizzontale
                  ? (s.x1 == s.x0 ? s.y0 : s.y0 + (t - s.x0) * ((s.y1 - s.y0) / (s.x1 - s.x0)))
                  : s.x0 + (t - s.y0) * ((s.x1 - s.x0) / (s.y1 - s.y0));
          const int minore = orizzontale ? H : W;
          if (ideale < 1.5L || ideale > minore - 2.5L) continue;
          bool c = false, sulloSchermo = false;
          for (int u = 0; u < (orizzontale ? H : W) && !c; ++u) {
            const int x = orizzontale ? t : u, y = orizzontale ? u : t;
            if (!s.suLinea(x, y)) continue;
            sulloSchermo = true;
            c = visto(s, k, g, im, x, y);
          }
          if (sulloSchermo && !c && ++mancanti <= 5)
            ADD_FAILURE() << s.nome << ": nothing at " << (orizzontale ? "column " : "row ") << t
                          << " (from " << s.x0 << "," << s.y0 << " to " << s.x1 << "," << s.y1
                          << "; there: " << dintorni(im, orizzontale, t) << ")";
        }
        EXPECT_EQ(mancanti, 0) << s.nome;
        break;
      }
    }
  }
}

// ------------------------------------------------------------- running it

using prova::Esito;

// A run that must end within the harness's limit.
Esito esegui(std::vector<std::string> argv, const std::string& ingresso,
             const std::string& cartella = "") {
  Esito e = prova::esegui(std::move(argv), ingresso, cartella);
  EXPECT_NE(e.stato, -1) << "still running";
  return e;
}

const Dialogo ESEMPIO{dialogo::esempio, "30"};

void verificaDialogo(const Dialogo& d) {
  const auto m = calcola(d);
  ASSERT_TRUE(m) << "a dialogue that faults";
  prova::CartellaTemporanea dir;
  const auto e = esegui({prova::programma("pareggio-png"), dir.percorso()}, d.testo());
  ASSERT_EQ(e.stato, 0) << e.err;
  EXPECT_EQ(e.err, "");
  EXPECT_TRUE(e.out.ends_with("Premi un tasto per terminare\n")) << e.out;
  std::string errore;
  const auto primo = leggiGrafico(fs::path(dir.percorso()) / "grafico1.png", errore);
  ASSERT_TRUE(primo) << errore;
  const auto secondo = leggiGrafico(fs::path(dir.percorso()) / "grafico2.png", errore);
  ASSERT_TRUE(secondo) << errore;
  confronta(primoGrafico(*m), *primo, "first chart");
  confronta(secondoGrafico(*m), *secondo, "second chart");
}

std::vector<std::string> fileIn(const std::string& cartella) {
  std::vector<std::string> nomi;
  for (const auto& e : fs::directory_iterator(cartella)) nomi.push_back(e.path().filename());
  return nomi;
}

TEST(PareggioPng, EsempioDiLavoro) {
  verificaDialogo(ESEMPIO);
  // A few fixed pixels of the worked example: origin (142, 450), the point
  // (4, 110) at (614, 25), the legend's corner, the background.
  prova::CartellaTemporanea dir;
  ASSERT_EQ(esegui({prova::programma("pareggio-png"), dir.percorso()}, ESEMPIO.testo()).stato, 0);
  std::string errore;
  const auto im = leggiGrafico(fs::path(dir.percorso()) / "grafico1.png", errore);
  ASSERT_TRUE(im) << errore;
  EXPECT_EQ((*im)(142, 450), 6);
  EXPECT_EQ((*im)(613, 24), 4);
  EXPECT_EQ((*im)(615, 26), 4);
  EXPECT_EQ((*im)(200, 110), 4);
  EXPECT_EQ((*im)(639, 479), BIANCO);
  EXPECT_EQ(fileIn(dir.percorso()).size(), 2u);
}

// Hand-picked dialogues for the cases the mapping must get right.
const Dialogo SPECIALI[] = {
    // The revenue line at x = 1000 is a million: far beyond int16 rows.
    {{{"0", "1000"}, {"500", "1500"}, {"1000", "2000"}}, "1000"},
    // Every y below 0 (the break-even point's included): no x axis.
    {{{"1", "-30"}, {"2", "-20"}, {"3", "-10"}}, "20"},
    // Every x below 0: no y axis.
    {{{"-10", "5"}, {"-5", "10"}, {"-2", "20"}}, "-3"},
    // Negative values and decimals, the break-even point outside the data.
    {{{"-4.5", "-12.25"}, {"-1.5", "3.5"}, {"2.75", "40"}, {"6", "41.5"}}, "2"},
    // Slope just below 20: the float stores show.
    {{{"1", "50"}, {"2", "70"}, {"3", "90"}}, "25"},
    // A price of 0: the revenue line on the x axis.
    {{{"1", "50"}, {"2", "70"}, {"3", "90"}, {"4", "110"}}, "0"},
};

class Speciali : public ::testing::TestWithParam<Dialogo> {};
TEST_P(Speciali, ComeLaMappa) { verificaDialogo(GetParam()); }
INSTANTIATE_TEST_SUITE_P(PareggioPng, Speciali, ::testing::ValuesIn(SPECIALI));

TEST(PareggioPng, CasiSpecialiComeDescritti) {
  const auto ripido = calcola(SPECIALI[0]);
  ASSERT_TRUE(ripido);
  EXPECT_GT(std::fabs(ripido->Y(f(1000.0L * ripido->maxX))), 32768);
  const auto sottoZero = calcola(SPECIALI[1]);
  ASSERT_TRUE(sottoZero);
  EXPECT_LT(sottoZero->maxY, 0);
  const auto aSinistra = calcola(SPECIALI[2]);
  ASSERT_TRUE(aSinistra);
  EXPECT_LT(aSinistra->maxX, 0);
}

// Generated dialogues: points near a cost line with noise, assorted prices.
std::vector<Dialogo> generati() {
  std::mt19937 g(20240611u);
  auto tra = [&](int a, int b) {
    return a + static_cast<int>(g() % static_cast<unsigned>(b - a + 1));
  };
  std::vector<Dialogo> ds;
  while (ds.size() < 24) {
    Dialogo d;
    const int n = tra(2, 9);
    const int scala = std::array{1, 10, 100, 1000}[static_cast<std::size_t>(tra(0, 3))];
    const double a = tra(1, 400) / 10.0 * (tra(0, 5) == 0 ? -1 : 1);
    const double b = tra(-50, 500) * scala / 10.0;
    for (int i = 0; i < n; ++i) {
      const double x = tra(-20, 100) * scala / 10.0 + tra(0, 9) / 10.0;
      const double y = b + a * x + tra(-50, 50) * scala / 100.0;
      char tx[32], ty[32];
      std::snprintf(tx, sizeof tx, "%.1f", x);
      std::snprintf(ty, sizeof ty, "%.2f", y);
      d.punti.emplace_back(tx, ty);
    }
    d.prezzo = std::to_string(tra(-20, 300));
    if (calcola(d)) ds.push_back(d);
  }
  return ds;
}

class Generati : public ::testing::TestWithParam<Dialogo> {};
TEST_P(Generati, ComeLaMappa) { verificaDialogo(GetParam()); }
INSTANTIATE_TEST_SUITE_P(PareggioPng, Generati, ::testing::ValuesIn(generati()));

// ------------------------------------------------ --svg and --scala

std::string leggiFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int comando(const std::vector<std::string>& argv) {
  prova::Opzioni o;
  o.argv = argv;
  o.stdinTesto = "";
  o.senzaTerminale = true;
  prova::Processo p(std::move(o));
  p.attendi(p.finito(), 30s);
  return p.stato().value_or(-1);
}

// The SVG's slanted lines, in the picture's pixel coordinates.
struct Tratto {
  long double x1, y1, x2, y2;
};
std::vector<Tratto> trattiObliqui(const std::string& svg) {
  std::vector<Tratto> r;
  const std::regex linea(
      R"re(<line x1="([-0-9.]+)" y1="([-0-9.]+)" x2="([-0-9.]+)" y2="([-0-9.]+)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), linea); it != std::sregex_iterator();
       ++it) {
    const Tratto t{std::stold((*it)[1]), std::stold((*it)[2]), std::stold((*it)[3]),
                   std::stold((*it)[4])};
    if (t.x1 != t.x2 && t.y1 != t.y2) r.push_back(t);
  }
  return r;
}

// Distance from a pixel's centre to a segment.
long double distanza(const Tratto& t, int x, int y) {
  const long double px = x + 0.5L, py = y + 0.5L, dx = t.x2 - t.x1, dy = t.y2 - t.y1;
  long double u = ((px - t.x1) * dx + (py - t.y1) * dy) / (dx * dx + dy * dy);
  u = std::fmax(0.0L, std::fmin(1.0L, u));
  return std::hypot(px - (t.x1 + u * dx), py - (t.y1 + u * dy));
}

// The tolerance of the SVG against the PNG: every pixel is equal (pixels,
// markers, rectangles, texts, straight lines) except within one pixel of a
// slanted line, where a renderer may step the line one pixel aside.
void confrontaSvg(const std::string& svg, const std::string& png, const std::string& quale) {
  SCOPED_TRACE(quale);
  ASSERT_EQ(comando({"/usr/bin/xmllint", "--noout", "--nonet", "--dtdvalid",
                     "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-SVG11-20110816/svg11.dtd", svg}),
            0)
      << svg << " is not valid SVG 1.1";
  const std::string reso = svg + ".reso.png";
  ASSERT_EQ(comando({"/usr/bin/rsvg-convert", "-w", "640", "-h", "480", "-o", reso, svg}), 0);
  std::string errore;
  const auto a = leggiGrafico(png, errore);
  ASSERT_TRUE(a) << errore;
  const auto b = leggiGrafico(reso, errore);
  ASSERT_TRUE(b) << errore;
  const auto obliqui = trattiObliqui(leggiFile(svg));
  int diversi = 0, fuori = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if ((*a)(x, y) == (*b)(x, y)) continue;
      ++diversi;
      bool vicino = false;
      for (const auto& t : obliqui) vicino = vicino || distanza(t, x, y) <= 1.5L;
      if (!vicino && ++fuori <= 10)
        ADD_FAILURE() << "pixel " << x << "," << y << ": PNG " << (*a)(x, y) << ", SVG "
                      << (*b)(x, y) << ", far from any slanted line";
    }
  EXPECT_EQ(fuori, 0);
  // One pixel aside is the exception along a line, not the rule: at most
  // one step in three of a line's run across the screen.
  EXPECT_LE(diversi, 220 * static_cast<int>(obliqui.size()));
}

// The dialogues each picture case runs: the worked example, and the break-even
// point at the right edge (and the top), at the right only, and at the top only.
const Dialogo A_DESTRA_IN_ALTO{{{"1", "50"}, {"2", "70"}}, "25"};
const Dialogo A_DESTRA{{{"1", "100"}, {"2", "90"}}, "10"};
const Dialogo IN_ALTO{{{"0", "33"}, {"6", "3"}}, "-8"};

TEST(PareggioPng, SvgComeIlPng) {
  for (const Dialogo& d : {ESEMPIO, SPECIALI[0], SPECIALI[3], A_DESTRA_IN_ALTO})
    for (const bool scala : {false, true}) {
      prova::CartellaTemporanea dir;
      std::vector<std::string> argv{prova::programma("pareggio-png"), "--svg", dir.percorso()};
      if (scala) argv.insert(argv.begin() + 1, "--scala");
      const auto e = esegui(argv, d.testo());
      ASSERT_EQ(e.stato, 0) << e.err;
      for (const char* n : {"grafico1", "grafico2"}) {
        std::ostringstream q;
        PrintTo(d, &q);
        confrontaSvg(dir.percorso() + "/" + n + ".svg", dir.percorso() + "/" + n + ".png",
                     q.str() + (scala ? " --scala " : " ") + n);
      }
    }
}

TEST(PareggioPng, SoloSvg) {
  prova::CartellaTemporanea dir;
  const auto e =
      esegui({prova::programma("pareggio-png"), "--solo-svg", dir.percorso()}, ESEMPIO.testo());
  ASSERT_EQ(e.stato, 0) << e.err;
  auto nomi = fileIn(dir.percorso());
  std::sort(nomi.begin(), nomi.end());
  EXPECT_EQ(nomi, (std::vector<std::string>{"grafico1.svg", "grafico2.svg"}));
  // The texts are kept as words for readers.
  const std::string svg = leggiFile(dir.percorso() + "/grafico2.svg");
  EXPECT_NE(svg.find("<title>PEq</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>pareggio – grafico 2</title>"), std::string::npos);
}

// The tick values an independent reading of "1, 2 or 5 times a power of
// ten, at most ten ticks" gives, then those of each wider step of that kind
// (a scale widens its step where its numbers need the room).
std::vector<std::vector<long double>> valoriTonde(long double da, long double a) {
  std::vector<std::vector<long double>> passi;
  for (int e = -12; e <= 40; ++e)
    for (const int m : {1, 2, 5}) {
      const long double passo = m * std::pow(10.0L, e);
      const long double primo = std::ceil(da / passo), ultimo = std::floor(a / passo);
      if (ultimo - primo + 1 > 10 || ultimo < primo) continue;
      std::vector<long double> v;
      for (long double k = primo; k <= ultimo; ++k) v.push_back(k * passo);
      passi.push_back(v);
    }
  return passi;
}

// The texts of an SVG chart as their lit pixels' boxes.
struct TestoSvg {
  std::string testo;
  int x0, y0, x1, y1;
};
std::vector<TestoSvg> testiSvg(const std::string& svg) {
  std::vector<TestoSvg> r;
  const std::regex testo(
      R"re(<path fill="#[0-9a-f]{6}" d="([^"]*)"><title>([^<]*)</title></path>)re");
  const std::regex mossa(R"(M(-?\d+) (-?\d+)h(\d+))");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), testo); it != std::sregex_iterator();
       ++it) {
    const std::string d = (*it)[1];
    TestoSvg t{(*it)[2], W, H, -1, -1};
    for (auto m = std::sregex_iterator(d.begin(), d.end(), mossa); m != std::sregex_iterator();
         ++m) {
      const int x = std::stoi((*m)[1]), y = std::stoi((*m)[2]), n = std::stoi((*m)[3]);
      t.x0 = std::min(t.x0, x), t.x1 = std::max(t.x1, x + n - 1), t.y0 = std::min(t.y0, y),
      t.y1 = std::max(t.y1, y);
    }
    r.push_back(t);
  }
  return r;
}

bool siToccano(const TestoSvg& a, const TestoSvg& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// The entries of the legend --banda and --prezzi add.
bool nellaLegendaAggiunta(const std::string& t) {
  for (const char* p : {"Banda_della_retta", "Banda_di_previsione", "Intervallo_di_PEq",
                        "Campo_osservato", "Ricavi_di_scenario"})
    if (t == p) return true;
  return false;
}

// The chart's own texts, which stand where the plain chart has them, and
// those of --banda and --prezzi.
bool propria(const std::string& t) {
  for (const char* p : {"O", "Pm", "PEq", "Legenda:", "Retta_dei_ricavi", "Retta_dei_costi",
                        "Retta_di_regressione", "Dati_rilevati", "Punto_medio"})
    if (t == p) return true;
  return nellaLegendaAggiunta(t) || t.starts_with("p=");
}

// No text of the scale touches another text or the legend, none leaves the
// picture.
void testiSeparati(const std::vector<TestoSvg>& testi) {
  for (std::size_t i = 0; i < testi.size(); ++i) {
    const TestoSvg& a = testi[i];
    if (propria(a.testo)) continue;
    EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 < W && a.y1 < H)
        << "\"" << a.testo << "\" leaves the picture";
    EXPECT_FALSE(a.x0 <= 200 && a.y0 <= 110) << "\"" << a.testo << "\" in the legend";
    for (std::size_t j = 0; j < testi.size(); ++j) {
      if (j == i || (j < i && !propria(testi[j].testo))) continue;
      EXPECT_FALSE(siToccano(a, testi[j]))
          << "\"" << a.testo << "\" at " << a.x0 << "," << a.y0 << " over \"" << testi[j].testo
          << "\" at " << testi[j].x0 << "," << testi[j].y0;
    }
  }
}

// A --scala picture beside the plain one: the plain picture's marks are
// all there but where the scale's own marks (colours 6 and 8) or the moved
// break-even label (colour 3) lie; the ticks stand where the mapping puts
// the round values.
void verificaScala(const Dialogo& d) {
  const auto m = calcola(d);
  ASSERT_TRUE(m);
  prova::CartellaTemporanea semplice, scala;
  ASSERT_EQ(esegui({prova::programma("pareggio-png"), semplice.percorso()}, d.testo()).stato, 0);
  const auto e =
      esegui({prova::programma("pareggio-png"), "--scala", "--svg", scala.percorso()}, d.testo());
  ASSERT_EQ(e.stato, 0) << e.err;
  // The break-even label, with its coordinates in the report's digits, lies
  // inside the picture and out of the legend.
  char atteso[96];
  std::snprintf(atteso, sizeof atteso, "PEq (%.2f, %.2f)", static_cast<double>(m->xEq),
                static_cast<double>(m->yEq));
  int x0 = W, x1 = -1, y0 = H, y1 = -1;
  for (const TestoSvg& t : testiSvg(leggiFile(scala.percorso() + "/grafico2.svg")))
    if (t.testo == atteso) x0 = t.x0, x1 = t.x1, y0 = t.y0, y1 = t.y1;
  ASSERT_GE(x1, 0) << atteso;
  for (const int quale : {1, 2}) {
    SCOPED_TRACE("chart " + std::to_string(quale));
    const auto testi =
        testiSvg(leggiFile(scala.percorso() + "/grafico" + std::to_string(quale) + ".svg"));
    testiSeparati(testi);
    const std::string nome = "/grafico" + std::to_string(quale) + ".png";
    std::string errore;
    const auto a = leggiGrafico(semplice.percorso() + nome, errore);
    ASSERT_TRUE(a) << errore;
    const auto b = leggiGrafico(scala.percorso() + nome, errore);
    ASSERT_TRUE(b) << errore;
    const int pqx = static_cast<int>(std::trunc(m->X(m->xEq))),
              pqy = static_cast<int>(std::trunc(m->Y(m->yEq)));
    int alterati = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int pa = (*a)(x, y), pb = (*b)(x, y);
        if (pa == pb || pb == 6 || pb == 8) continue;
        // Chart 2's "PEq" moves with its coordinates.
        const bool nellEtichetta = x >= x0 && x <= x1 && y >= y0 && y <= y1;
        const bool inQuellaDiPrima =
            x >= pqx + 5 && x < pqx + 5 + 24 && y >= pqy + 5 && y < pqy + 13;
        if (quale == 2 && (pa == 3 || pb == 3) && (nellEtichetta || inQuellaDiPrima)) continue;
        if (++alterati <= 10)
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << pa << " became " << pb;
      }
    EXPECT_EQ(alterati, 0);

    const auto tx = valoriTonde(m->minX > -1 ? -1.0L : m->minX, m->maxX);
    const auto ty = valoriTonde(m->minY > -1 ? -1.0L : m->minY, m->maxY);
    ASSERT_FALSE(tx.empty());
    ASSERT_FALSE(ty.empty());
    EXPECT_GE(tx[0].size(), 4u);
    EXPECT_GE(ty[0].size(), 4u);
    const bool asseX = m->maxY >= 0, asseY = m->maxX >= 0;
    const int riga = asseX ? static_cast<int>(std::trunc(m->Y(0))) : H - 1 - 25;
    const int colonna = asseY ? static_cast<int>(std::trunc(m->X(0))) : 25;
    // A mark (its two ends in the axes' colour) at every value of one step,
    // but where a text would cover it.
    const auto sottoUnTesto = [&](int x, int y) {
      return std::any_of(testi.begin(), testi.end(), [&](const TestoSvg& t) {
        return x >= t.x0 - 8 && x <= t.x1 + 8 && y >= t.y0 - 8 && y <= t.y1 + 8;
      });
    };
    const auto segnati = [&](const std::vector<long double>& valori, bool orizzontale) {
      int segni = 0;
      for (const long double v : valori) {
        const int p = static_cast<int>(
            std::trunc(orizzontale ? m->X(static_cast<float>(v)) : m->Y(static_cast<float>(v))));
        const int x = orizzontale ? p : colonna, y = orizzontale ? riga : p;
        const bool c = orizzontale ? (*b)(x, y - 2) == 6 && (*b)(x, y + 2) == 6
                                   : (*b)(x - 2, y) == 6 && (*b)(x + 2, y) == 6;
        if (c) ++segni;
        else if (!sottoUnTesto(x, y)) return false;
      }
      return segni >= 2;
    };
    for (const bool orizzontale : {true, false}) {
      bool passo = false;
      for (const auto& valori : orizzontale ? tx : ty)
        passo = passo || segnati(valori, orizzontale);
      EXPECT_TRUE(passo) << (orizzontale ? "x" : "y")
                         << " axis: no step whose every tick is marked";
    }
  }
  EXPECT_GE(x0, 0);
  EXPECT_LT(x1, W);
  EXPECT_GE(y0, 0);
  EXPECT_LT(y1, H);
  EXPECT_FALSE(x0 <= 200 && y0 <= 110) << "in the legend";
  // Its last character, a ')', lit: nothing of it cut.
  EXPECT_GE(x1 - x0, 8 * (static_cast<int>(std::strlen(atteso)) - 1));
}

// esempi/venti_negativi.txt: the y axis's top under the legend.
const Dialogo VENTI{
    {{"-4", "-62.5"}, {"-3", "-38"},   {"-2", "-9.5"}, {"-1", "14"},   {"0", "41.5"},
     {"1", "63"},     {"2", "92.5"},   {"3", "113"},   {"4", "139.5"}, {"5", "162"},
     {"6", "190"},    {"7", "213.5"},  {"8", "238"},   {"9", "262.5"}, {"10", "291"},
     {"11", "312"},   {"12", "339.5"}, {"13", "361"},  {"14", "389"},  {"15", "412.5"}},
    "40"};
// Costs near 10^8: numbers of eight characters, ten to an axis, the
// origin at the top right.
const Dialogo CENTO_MILIONI{
    {{"1", "100000001"}, {"2", "100000031"}, {"3", "100000061"}, {"4", "100000092"}}, "30"};
// Each x a new minimum: the maximum is the break-even point's alone.
const Dialogo DECRESCENTI{{{"-2", "5"}, {"-3", "10"}, {"-4", "20"}}, "-3"};

class Scala : public ::testing::TestWithParam<Dialogo> {};
TEST_P(Scala, FedeleSottoLaScala) { verificaScala(GetParam()); }
INSTANTIATE_TEST_SUITE_P(PareggioPng, Scala,
                         ::testing::Values(ESEMPIO, A_DESTRA_IN_ALTO, A_DESTRA, IN_ALTO,
                                           SPECIALI[0], SPECIALI[1], SPECIALI[2], SPECIALI[3],
                                           VENTI, CENTO_MILIONI, DECRESCENTI));

// With --banda the scale keeps clear of the added legend too, which is
// drawn over it, below the chart's own.
TEST(PareggioPng, ScalaConLeBande) {
  prova::CartellaTemporanea dir;
  const auto e = esegui({prova::programma("pareggio-png"), "--scala", "--banda", "--prezzi",
                         "30,35,45", "--solo-svg", dir.percorso()},
                        VENTI.testo());
  ASSERT_EQ(e.stato, 0) << e.err;
  for (const char* n : {"/grafico1.svg", "/grafico2.svg"}) {
    SCOPED_TRACE(n);
    const auto testi = testiSvg(leggiFile(dir.percorso() + n));
    testiSeparati(testi);
    // Its last entry's text, then its frame 6 pixels lower.
    int basso = -1;
    for (const TestoSvg& t : testi)
      if (nellaLegendaAggiunta(t.testo)) basso = std::max(basso, t.y1);
    ASSERT_GT(basso, 110) << "no added legend";
    for (const TestoSvg& t : testi) {
      if (propria(t.testo)) continue;
      EXPECT_FALSE(t.x0 <= 200 && t.y0 <= basso + 7) << t.testo << " in the added legend";
    }
  }
}

TEST(PareggioPng, ScalaCasiComeDescritti) {
  const auto dd = calcola(A_DESTRA_IN_ALTO);
  ASSERT_TRUE(dd);
  EXPECT_EQ(dd->xEq, dd->maxX);
  EXPECT_EQ(dd->yEq, dd->maxY);
  const auto d = calcola(A_DESTRA);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->xEq, d->maxX);
  EXPECT_LT(d->yEq, d->maxY);
  const auto a = calcola(IN_ALTO);
  ASSERT_TRUE(a);
  EXPECT_LT(a->xEq, a->maxX);
  EXPECT_EQ(a->xEq, a->minX);
  EXPECT_EQ(a->yEq, a->maxY);
}

// ------------------------------------------------ errors and faults

TEST(PareggioPng, CartellaCheNonSiPuoUsare) {
  prova::CartellaTemporanea dir;
  const std::string file = dir.percorso() + "/un-file";
  std::ofstream(file) << "x";
  for (const std::string& dove : {dir.percorso() + "/manca", file}) {
    const auto e = esegui({prova::programma("pareggio-png"), dove}, ESEMPIO.testo());
    EXPECT_EQ(e.stato, 1);
    EXPECT_TRUE(e.err.starts_with("pareggio-png: " + dove + ": ")) << e.err;
    EXPECT_EQ(e.out, "") << "the dialogue ran anyway";
  }
}

TEST(PareggioPng, CartellaSenzaPermessoDiScrittura) {
  // /proc/1 takes no new files, not even root's.
  const auto e = esegui({prova::programma("pareggio-png"), "/proc/1"}, ESEMPIO.testo());
  EXPECT_EQ(e.stato, 1);
  EXPECT_TRUE(e.err.starts_with("pareggio-png: /proc/1")) << e.err;
  EXPECT_FALSE(fs::exists("/proc/1/grafico1.png"));
}

TEST(PareggioPng, IGuastiComeIlProgrammaENessunFile) {
  struct Caso {
    Dialogo d;
    const char* messaggio;
  };
  const Caso casi[] = {
      // One point: 0 / 0 at the break-even point, in the text phase.
      {{{{"1", "50"}}, "30"}, "Floating point error: Domain.\n"},
      // A price equal to the slope.
      {{ESEMPIO.punti, "20"}, "Floating point error: Divide by 0.\n"},
      // Every y at -1: a zero-height extent, found while drawing the axes.
      {{{{"1", "-1"}, {"2", "-1"}}, "1"}, "Floating point error: Domain.\n"},
  };
  for (const auto& c : casi) {
    prova::CartellaTemporanea dir;
    const auto e = esegui({prova::programma("pareggio-png"), dir.percorso()}, c.d.testo());
    EXPECT_EQ(e.stato, 1);
    EXPECT_EQ(e.err, c.messaggio);
    EXPECT_TRUE(fileIn(dir.percorso()).empty());
  }
  // The zero-height extent faults only after the whole report.
  prova::CartellaTemporanea dir;
  const auto e = esegui({prova::programma("pareggio-png"), dir.percorso()}, casi[2].d.testo());
  EXPECT_TRUE(e.out.ends_with("Premi un tasto per terminare\n")) << e.out;
}

TEST(PareggioPng, SenzaFileDelDriver) {
  // A copy in a folder of its own: none beside it, none in the current
  // folder, none in its data folder.
  prova::CartellaTemporanea cwd, dir;
  const std::string programma = cwd.percorso() + "/pareggio-png";
  prova::copiaProgramma("pareggio-png", programma, cwd.percorso() + "/dati");
  const auto e = esegui({programma, dir.percorso()}, ESEMPIO.testo(), cwd.percorso());
  EXPECT_EQ(e.stato, 1);
  EXPECT_TRUE(
      e.out.ends_with("Premi un tasto per terminare\n"
                      "Errore grafico: Device driver file not found (vga16.drv)\n"))
      << e.out;
  EXPECT_TRUE(fileIn(dir.percorso()).empty());
}

}  // namespace
