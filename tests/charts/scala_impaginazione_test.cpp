// The scale's layout on the in-memory screen, judged by the boxes of the
// texts the device recorded: over a generated table of extents (degenerate,
// huge, tiny, negative) with the break-even point at each edge and corner
// of the plot and beyond it, no text of the scale touches another text or
// the legend, none leaves the picture, each number reads as its tick's, and
// every axis has a number within one step of each of its ends.
#include "charts/scala.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "charts/livelli.h"
#include "charts/mappa.h"
#include "charts/primitive.h"
#include "device/core/grafica.h"
#include "schermo_grafici.h"
#include "stats/estremi.h"

namespace {

using namespace pareggio;
using prova_grafici::Estensione;
using prova_grafici::impostaEstensione;
using prova_grafici::Schermo;

struct Casella {
  int sinistra, alto, destra, basso;
};

bool siSovrappongono(const Casella& a, const Casella& b) {
  return a.sinistra <= b.destra && b.sinistra <= a.destra && a.alto <= b.basso && b.alto <= a.basso;
}

struct Scritto {
  std::string testo;
  Casella casella;
};

// The texts the device was asked to write, as the recording has them.
std::vector<Scritto> scrittiNel(const RegistroDisegno& r) {
  std::vector<Scritto> s;
  for (const ChiamataDisegno& c : r.chiamate) {
    if (c.tipo != ChiamataDisegno::Tipo::testo) continue;
    const std::string& t = r.testi[static_cast<std::size_t>(c.x2)];
    const int w = static_cast<int>(t.size()) * 8;
    s.push_back({t, {c.x1, c.y1, c.x1 + w - 1, c.y1 + 7}});
  }
  return s;
}

// One chart: an extent, the mean point of chart 1 (its "Pm") or the
// break-even point of chart 2.
struct Caso {
  std::string nome;
  Estensione e;
  std::optional<PuntoDiEquilibrio> medio, pareggio;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// The chart's own layers that write texts, then the scale, recorded.
struct Disegno {
  std::vector<Scritto> propri, scala;
  Scala impaginata;
};

Disegno disegna(const Caso& c) {
  impostaEstensione(c.e);
  cleardevice();
  RegistroDisegno r;
  registraDisegno(&r);
  disegnaAssi();
  if (c.medio) disegnaPuntoELabel(c.medio->x, c.medio->y, "Pm", CIANO);
  if (c.pareggio) disegnaMarcaDiEquilibrio(c.pareggio->x, c.pareggio->y);
  disegnaLegenda();
  Disegno d;
  d.impaginata = impaginaScala(testiScritti(), c.pareggio);
  const std::size_t propri = scrittiNel(r).size();
  disegnaScala(c.pareggio);
  registraDisegno(nullptr);
  const auto tutti = scrittiNel(r);
  d.propri.assign(tutti.begin(), tutti.begin() + static_cast<std::ptrdiff_t>(propri));
  d.scala.assign(tutti.begin() + static_cast<std::ptrdiff_t>(propri), tutti.end());
  return d;
}

// The extents of the table: the worked example and the 20 points, large,
// huge and tiny magnitudes, all negative, a narrow band far from zero, and
// the degenerate ones whose maximum was never set (it stays at -32768, below
// the minimum, and the chart runs backwards).
const Estensione ESTENSIONI[] = {
    {-1, 4, -1, 110},
    {-4, 15, -60, 420},
    {-1, 1000, -1, 2000},
    {-1, 4, -1, 1.00000092e8f},
    {-49999984, 4, -1.4999995e9f, 1.00000048e8f},
    {-3e38f, 3e38f, -3e38f, 3e38f},
    {-1, 1e30f, -1e-30f, 2.5e-7f},
    {-1.0000002f, -1.0000001f, -1, 0.001f},
    {-1e6f, -1e5f, -5e4f, -2e4f},
    {-100000000, -99999992, -7, 3},
    {-1.5e8f, -1.4e8f, -1.00005f, -1.00001f},
    {-1, -32768, -1, 50},
    {-5, 20, -3, -32768},
    {-1, -32768, -1, -32768},
    {-250, 0, -1, 80},
    {-1, 30, -900, 0},
    {-1, 0.5f, -1, 0.5f},
    {-123456, 987654, -0.002f, 0.003f},
};

// The break-even point at each corner and edge of the plot, at the
// origin, and beyond each edge.
std::vector<std::optional<PuntoDiEquilibrio>> pareggiPer(const Estensione& e) {
  const float xm = e.minX > -1 ? -1 : e.minX, ym = e.minY > -1 ? -1 : e.minY;
  const float cx = xm / 2 + e.maxX / 2, cy = ym / 2 + e.maxY / 2;
  const float fx = e.maxX * 4 - xm * 3, fy = e.maxY * 4 - ym * 3;
  std::vector<std::optional<PuntoDiEquilibrio>> p{std::nullopt};
  for (const float x : {xm, cx, e.maxX})
    for (const float y : {ym, cy, e.maxY}) p.push_back(PuntoDiEquilibrio{x, y});
  p.push_back(PuntoDiEquilibrio{0, 0});
  if (std::isfinite(fx)) p.push_back(PuntoDiEquilibrio{fx, cy});
  if (std::isfinite(fy)) p.push_back(PuntoDiEquilibrio{cx, fy});
  return p;
}

std::vector<Caso> tabella() {
  std::vector<Caso> casi;
  for (std::size_t i = 0; i < std::size(ESTENSIONI); ++i) {
    const Estensione& e = ESTENSIONI[i];
    const auto pareggi = pareggiPer(e);
    for (std::size_t j = 0; j < pareggi.size(); ++j)
      casi.push_back({"estensione" + std::to_string(i) + "_pareggio" + std::to_string(j), e,
                      std::nullopt, pareggi[j]});
    // Chart 1: the mean point at the plot's centre and at its top right.
    const float xm = e.minX > -1 ? -1 : e.minX, ym = e.minY > -1 ? -1 : e.minY;
    casi.push_back({"estensione" + std::to_string(i) + "_medio_centro", e,
                    PuntoDiEquilibrio{xm / 2 + e.maxX / 2, ym / 2 + e.maxY / 2}, std::nullopt});
    casi.push_back({"estensione" + std::to_string(i) + "_medio_in_alto", e,
                    PuntoDiEquilibrio{e.maxX, e.maxY}, std::nullopt});
  }
  return casi;
}

class Impaginazione : public Schermo, public ::testing::WithParamInterface<Caso> {};

TEST_P(Impaginazione, NessunTestoSuUnAltroETuttiNelQuadro) {
  const Disegno d = disegna(GetParam());
  const Casella legenda{0, 0, LEGENDA_DESTRA, LEGENDA_BASSO};
  ASSERT_FALSE(d.scala.empty());
  for (std::size_t i = 0; i < d.scala.size(); ++i) {
    const Scritto& s = d.scala[i];
    SCOPED_TRACE("\"" + s.testo + "\" at " + std::to_string(s.casella.sinistra) + "," +
                 std::to_string(s.casella.alto));
    EXPECT_GE(s.casella.sinistra, 0);
    EXPECT_GE(s.casella.alto, 0);
    EXPECT_LE(s.casella.destra, scrW);
    EXPECT_LE(s.casella.basso, scrH);
    EXPECT_FALSE(siSovrappongono(s.casella, legenda)) << "in the legend";
    for (const Scritto& p : d.propri)
      EXPECT_FALSE(siSovrappongono(s.casella, p.casella)) << "over \"" << p.testo << "\"";
    for (std::size_t j = i + 1; j < d.scala.size(); ++j)
      EXPECT_FALSE(siSovrappongono(s.casella, d.scala[j].casella))
          << "over \"" << d.scala[j].testo << "\"";
  }
}

TEST_P(Impaginazione, IlDisegnoEQuelloImpaginato) {
  const Disegno d = disegna(GetParam());
  ASSERT_EQ(d.scala.size(), d.impaginata.testi.size());
  for (std::size_t i = 0; i < d.scala.size(); ++i) {
    EXPECT_EQ(d.scala[i].testo, d.impaginata.testi[i].testo);
    EXPECT_EQ(d.scala[i].casella.sinistra, d.impaginata.testi[i].x);
    EXPECT_EQ(d.scala[i].casella.alto, d.impaginata.testi[i].y);
  }
}

struct Asse {
  long double da, a;
  const Tacche& tacche;
  Ruolo ruolo;
  bool zeroAllOrigine;  // "O" marks the tick at 0
};

TEST_P(Impaginazione, OgniAsseHaUnNumeroAUnPassoDaOgniEstremo) {
  const Caso& c = GetParam();
  const Disegno d = disegna(c);
  const long double xm = c.e.minX > -1 ? -1.0L : c.e.minX, ym = c.e.minY > -1 ? -1.0L : c.e.minY;
  const bool asseX = c.e.minY <= 0 && 0 <= c.e.maxY, asseY = c.e.minX <= 0 && 0 <= c.e.maxX;
  const Scala& s = d.impaginata;
  for (const Asse& asse :
       {Asse{std::fmin(xm, c.e.maxX), std::fmax(xm, c.e.maxX), s.x, Ruolo::numeroX, asseX},
        Asse{std::fmin(ym, c.e.maxY), std::fmax(ym, c.e.maxY), s.y, Ruolo::numeroY, asseY}}) {
    const bool x = asse.ruolo == Ruolo::numeroX;
    SCOPED_TRACE(x ? "x axis" : "y axis");
    // A step of the 1-2-5 kind, no finer than the natural one.
    const Tacche naturali = taccheTonde(asse.da, asse.a);
    ASSERT_GE(asse.tacche.quante, 1);
    EXPECT_GE(asse.tacche.passo, naturali.passo * (1 - 1e-12L));
    EXPECT_TRUE(asse.tacche.mantissa == 1 || asse.tacche.mantissa == 2 ||
                asse.tacche.mantissa == 5);
    std::vector<long double> numeri;
    if (asse.zeroAllOrigine && asse.da <= 0 && 0 <= asse.a) numeri.push_back(0);
    std::set<std::string> visti;
    for (const TestoDellaScala& t : s.testi) {
      if (t.ruolo != asse.ruolo) continue;
      numeri.push_back(t.valore);
      EXPECT_TRUE(visti.insert(t.testo).second) << "\"" << t.testo << "\" twice";
      // It says its value, and it stands across from its tick.
      EXPECT_NEAR(static_cast<double>(std::strtold(t.testo.c_str(), nullptr)),
                  static_cast<double>(t.valore), static_cast<double>(asse.tacche.passo) / 100)
          << t.testo;
      const int p = static_cast<int>(std::trunc(x ? xMappato(t.valore) : yMappato(t.valore)));
      const int da = x ? t.x : t.y, a = da + (x ? static_cast<int>(t.testo.size()) * 8 : 8) - 1;
      EXPECT_LE(std::abs(p - std::clamp(p, da, a)), 1) << t.testo << " away from its tick at " << p;
    }
    const long double tolleranza = asse.tacche.passo * (1 + 1e-9L);
    for (const long double estremo : {asse.da, asse.a}) {
      bool vicino = false;
      for (const long double v : numeri) vicino = vicino || std::fabs(v - estremo) <= tolleranza;
      EXPECT_TRUE(vicino) << "no number within a step of " << static_cast<double>(estremo);
    }
  }
}

TEST_P(Impaginazione, INomiEIlPareggioCiSono) {
  const Caso& c = GetParam();
  const Disegno d = disegna(c);
  int nomi = 0, pareggi = 0;
  for (const Scritto& s : d.scala) {
    nomi += s.testo == NOME_ASSE_X || s.testo == NOME_ASSE_Y;
    pareggi += s.testo.starts_with("PEq (");
  }
  EXPECT_EQ(nomi, 2);
  EXPECT_EQ(pareggi, c.pareggio ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Tabella, Impaginazione, ::testing::ValuesIn(tabella()),
                         [](const auto& i) { return i.param.nome; });

using Scala1 = Schermo;

const TestoDellaScala* cerca(const Scala& s, const std::string& testo) {
  for (const TestoDellaScala& t : s.testi)
    if (t.testo == testo) return &t;
  return nullptr;
}

// The worked example: the tick at 100 lies under the legend, its number
// stands right of the legend at the tick's height; the break-even label
// keeps its place right of and below the marker, with its coordinates.
TEST_F(Scala1, EsempioIlCentoADestraDellaLegenda) {
  const Disegno d =
      disegna({"esempio", prova_grafici::ESEMPIO, std::nullopt, PuntoDiEquilibrio{3, 90}});
  const TestoDellaScala* cento = cerca(d.impaginata, "100");
  ASSERT_NE(cento, nullptr);
  EXPECT_GT(cento->x, LEGENDA_DESTRA);
  const int riga = yToScreen(100);
  EXPECT_LE(cento->y, riga);
  EXPECT_GE(cento->y + 7, riga);
  const TestoDellaScala* peq = cerca(d.impaginata, "PEq (3.00, 90.00)");
  ASSERT_NE(peq, nullptr);
  EXPECT_EQ(peq->x, xToScreen(3) + 5);
  EXPECT_EQ(peq->y, yToScreen(90) + 5);
  // Both axes at their natural steps, 1 and 20.
  EXPECT_EQ(d.impaginata.x.passo, 1);
  EXPECT_EQ(d.impaginata.y.passo, 20);
}

// Numbers too wide for their ticks are written shorter before the step is
// widened: -30000000 every 5 million on 590 pixels.
TEST_F(Scala1, NumeriLarghiPrimaPiuCorti) {
  const Disegno d =
      disegna({"larghi", {-49999984, 4, -1.4999995e9f, 1.00000048e8f}, std::nullopt, std::nullopt});
  EXPECT_EQ(d.impaginata.x.passo, 5e6L);
  EXPECT_NE(cerca(d.impaginata, "-3.0e7"), nullptr);
  EXPECT_EQ(cerca(d.impaginata, "-3.0e+07"), nullptr);
}

// The step between floats: ticks of a band 8 wide at -10^8 stand where
// their values map, one step apart, not on the float grid.
TEST_F(Scala1, TaccheTraIFloat) {
  const Disegno d = disegna({"banda", {-100000000, -99999992, -7, 3}, std::nullopt, std::nullopt});
  std::set<int> colonne;
  for (const SegnoDellaScala& g : d.impaginata.segni)
    if (g.x1 == g.x2) colonne.insert(g.x1);
  EXPECT_GE(colonne.size(), 4u);
  EXPECT_EQ(colonne.size(), static_cast<std::size_t>(d.impaginata.x.quante));
}

TEST(TaccheTonde, IlPassoSeguente) {
  struct Caso {
    int mantissa, esponente, dopoMantissa, dopoEsponente;
  };
  for (const Caso c : {Caso{1, 0, 2, 0}, Caso{2, 0, 5, 0}, Caso{5, 0, 1, 1}, Caso{5, -3, 1, -2},
                       Caso{2, 7, 5, 7}}) {
    Tacche t;
    t.mantissa = c.mantissa;
    t.esponente = c.esponente;
    const Tacche s = taccheAlPassoSeguente(t, -1e9L, 1e9L);
    EXPECT_EQ(s.mantissa, c.dopoMantissa);
    EXPECT_EQ(s.esponente, c.dopoEsponente);
    EXPECT_NEAR(static_cast<double>(s.passo), c.dopoMantissa * std::pow(10.0, c.dopoEsponente),
                1e-12 * std::pow(10.0, c.dopoEsponente));
  }
  // From 0 to 10: six ticks at a step of 2, then 0, 5, 10, then 0, 10, then 0.
  Tacche t = taccheTonde(0, 10);
  EXPECT_EQ(t.passo, 2);
  EXPECT_EQ(t.quante, 6);
  for (const int quante : {3, 2, 1}) {
    t = taccheAlPassoSeguente(t, 0, 10);
    EXPECT_EQ(t.primo, 0);
    EXPECT_EQ(t.quante, quante);
  }
}

// Every form a number takes: the full one with as many digits as the
// ticks need to differ, the short one bare.
TEST(TestoTacca, FormePienaEBreve) {
  struct Caso {
    long double da, a, valore;
    const char* pieno;
    const char* breve;
  };
  const Caso casi[] = {
      {-1, 110, 100, "100", "100"},
      {-1, 4, -1, "-1", "-1"},
      {-1, 0.5L, 0.2L, "0.2", "0.2"},
      {-49999984, 4, -3e7L, "-3.0e+07", "-3.0e7"},
      {-49999984, 4, -2.5e7L, "-2.5e+07", "-2.5e7"},
      {-5e7L, 4, -3e7L, "-3.0e+07", "-3e7"},
      {-1.5e8L, -1.4e8L, -1.42e8L, "-1.42e+08", "-1.42e8"},
      {-1.00005L, -1.00001L, -1.00002L, "-1.000020e+00", "-1.000020"},
      {-1.0000002L, -1.0000001L, -1.00000016L, "-1.00000016e+00", "-1.00000016"},
      {-3e38L, 3e38L, 2e38L, "2.0e+38", "2e38"},
      {-1e6L, -1e5L, -500000, "-500000", "-5e5"},
      {-1, 2e6L, 1e6L, "1000000", "1.0e6"},
  };
  for (const Caso& c : casi) {
    const Tacche t = taccheTonde(c.da, c.a);
    EXPECT_EQ(testoTacca(t, c.valore), c.pieno) << static_cast<double>(c.valore);
    EXPECT_EQ(testoTacca(t, c.valore, Scrittura::breve), c.breve) << static_cast<double>(c.valore);
  }
}

}  // namespace
