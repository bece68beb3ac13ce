// World to pixels: the worked example, truncation, saturation and the fault
// of a zero-width extent.
#include "charts/mappa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "charts/intero.h"
#include "schermo_grafici.h"
#include "stats/estremi.h"

namespace {

using namespace pareggio;
using prova_grafici::Estensione;
using prova_grafici::impostaEstensione;

void schermo(std::int16_t w, std::int16_t h) {
  scrW = w;
  scrH = h;
}

class Mappa : public ::testing::Test {
 protected:
  void SetUp() override {
    schermo(639, 479);
    impostaEstensione(prova_grafici::ESEMPIO);
  }
};

TEST_F(Mappa, EsempioSu640x480) {
  EXPECT_EQ(xToScreen(0), 142);
  EXPECT_EQ(yToScreen(0), 450);
  EXPECT_EQ(xToScreen(4), 614);
  EXPECT_EQ(yToScreen(110), 25);
  EXPECT_EQ(yToScreen(-1), 454);
  EXPECT_EQ(xToScreen(-1), 25);
}

TEST_F(Mappa, ValoreNonTroncatoInPrecisioneEstesa) {
  // (0 + 1) · 589 / 5 + 25 and 454 − 1 · 429 / 111, in long double.
  EXPECT_EQ(xMappato(0), 589.0L / 5 + 25);
  EXPECT_EQ(yMappato(0), 454 - 429.0L / 111);
}

TEST_F(Mappa, IlMinimoSopraMenoUnoContaComeMenoUno) {
  // The extent always reaches -1, even if the globals say otherwise.
  impostaEstensione({0.0f, 4.0f, 0.0f, 110.0f});
  EXPECT_EQ(xToScreen(-1), 25);
  EXPECT_EQ(yToScreen(-1), 454);
  impostaEstensione({-3.0f, 4.0f, -11.0f, 110.0f});
  EXPECT_EQ(xToScreen(-3), 25);
  EXPECT_EQ(yToScreen(-11), 454);
}

struct CasoTroncamento {
  const char* nome;
  Estensione estensione;
  float x, y;
  long double xGrezzo, yGrezzo;
  std::int16_t xAtteso, yAtteso;
};

// A 53 x 53 screen makes both the scale and the raw values exact.
const CasoTroncamento CASI_TRONCAMENTO[] = {
    // (x + 1) · 2 / 4 + 25 = -0.5; 27 − (y + 1) · 2 / 4 = -0.5.
    {"MezzoNegativoVersoZero", {-1, 3, -1, 3}, -52, 54, -0.5L, -0.5L, 0, 0},
    {"MezzoPositivo", {-1, 3, -1, 3}, -50, 52, 0.5L, 0.5L, 0, 0},
    {"UnoEMezzoNegativo", {-1, 3, -1, 3}, -54, 56, -1.5L, -1.5L, -1, -1},
};

void PrintTo(const CasoTroncamento& c, std::ostream* os) { *os << c.nome; }

class Troncamento : public ::testing::TestWithParam<CasoTroncamento> {};

TEST_P(Troncamento, VersoZero) {
  const auto& c = GetParam();
  schermo(52, 52);
  impostaEstensione(c.estensione);
  EXPECT_EQ(xMappato(c.x), c.xGrezzo);
  EXPECT_EQ(yMappato(c.y), c.yGrezzo);
  EXPECT_EQ(xToScreen(c.x), c.xAtteso);
  EXPECT_EQ(yToScreen(c.y), c.yAtteso);
}

INSTANTIATE_TEST_SUITE_P(Mappa, Troncamento, ::testing::ValuesIn(CASI_TRONCAMENTO),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(Mappa, OltreInt16SiSatura) {
  constexpr auto massimo = std::numeric_limits<std::int16_t>::max();
  constexpr auto minimo = std::numeric_limits<std::int16_t>::min();
  EXPECT_EQ(xToScreen(1e30f), massimo);
  EXPECT_EQ(xToScreen(-1e30f), minimo);
  EXPECT_EQ(yToScreen(1e30f), minimo);
  EXPECT_EQ(yToScreen(-1e30f), massimo);
  EXPECT_EQ(xToScreen(std::numeric_limits<float>::max()), massimo);
  EXPECT_EQ(xToScreen(std::nanf("")), minimo);
  // One pixel per unit in x: the range's ends themselves are kept.
  impostaEstensione({-1, 588, -1, 3});
  EXPECT_EQ(xToScreen(32740.0f), 32766);
  EXPECT_EQ(xToScreen(-32794.0f), -32768);
}

// The conversion to pixels against its definition (truncate toward zero,
// saturate at the int16 ends, NaN to the far left) at every integer of the
// range and a little beyond it, and at the extended values nearest to each
// integer and to each half: where rounding to a coarser type could take a
// value across an integer.
TEST(Int16, ComeLaTroncaturaVersoZero) {
  const auto definizione = [](long double v) -> std::int16_t {
    const long double t = std::trunc(v);
    if (!(t >= -32768.0L)) return std::numeric_limits<std::int16_t>::min();
    if (t > 32767.0L) return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(t);
  };
  int diversi = 0;
  const auto verifica = [&](long double v) {
    const bool entra = std::trunc(v) >= -32768.0L && std::trunc(v) <= 32767.0L;
    if (troncaInt16(v) != definizione(v) || entraInt16(v) != entra) {
      if (++diversi <= 10) ADD_FAILURE() << std::hexfloat << v;
    }
  };
  for (long k = -32800; k <= 32800; ++k) {
    for (const long double base : {static_cast<long double>(k), k + 0.5L}) {
      long double giu = base, su = base;
      verifica(base);
      for (int passo = 0; passo < 3; ++passo) {
        giu = std::nextafter(giu, -32800.0L * 2);
        su = std::nextafter(su, 32800.0L * 2);
        verifica(giu);
        verifica(su);
      }
    }
  }
  constexpr long double infinito = std::numeric_limits<long double>::infinity();
  for (const long double v : {0.0L, -0.0L, 1e-4000L, -1e-4000L, 1e30L, -1e30L, infinito, -infinito,
                              std::numeric_limits<long double>::quiet_NaN()})
    verifica(v);
  EXPECT_EQ(diversi, 0);
}

using MappaMorte = Mappa;

TEST_F(MappaMorte, EstensioneDiLarghezzaNullaTerminaColGuasto) {
  impostaEstensione({-1, -1, -1, 110});
  // 1 · 589 / 0 and 0 · 589 / 0.
  EXPECT_EXIT(xToScreen(0), ::testing::ExitedWithCode(1), "Floating point error: Divide by 0\\.\n");
  EXPECT_EXIT(xToScreen(-1), ::testing::ExitedWithCode(1), "Floating point error: Domain\\.\n");
}

TEST_F(MappaMorte, EstensioneDiAltezzaNullaTerminaColGuasto) {
  impostaEstensione({-1, 4, -1, -1});
  EXPECT_EXIT(yToScreen(0), ::testing::ExitedWithCode(1), "Floating point error: Divide by 0\\.\n");
  EXPECT_EXIT(yToScreen(-1), ::testing::ExitedWithCode(1), "Floating point error: Domain\\.\n");
}

}  // namespace
