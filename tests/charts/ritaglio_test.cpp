// Clipping a segment to a rectangle: what is kept, which end point moves,
// the borders belonging to the inside, and end points far away.
#include "charts/ritaglio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>

namespace pareggio {

std::ostream& operator<<(std::ostream& o, const Segmento& s) {
  return o << "(" << s.a.x << ", " << s.a.y << ")-(" << s.b.x << ", " << s.b.y << ")";
}

namespace {

constexpr Riquadro DIECI{0, 0, 10, 10};
constexpr long double INF = std::numeric_limits<long double>::infinity();
constexpr long double NAN_ = std::numeric_limits<long double>::quiet_NaN();

struct Caso {
  const char* nome;
  Segmento s;
  std::optional<Segmento> atteso;
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

const Caso CASI[] = {
    {"TuttoDentro", {{1, 2}, {8, 9}}, Segmento{{1, 2}, {8, 9}}},
    {"TuttoASinistra", {{-5, 2}, {-1, 9}}, std::nullopt},
    {"TuttoSotto", {{1, 11}, {9, 20}}, std::nullopt},
    {"EntraDaSinistra", {{-5, 5}, {5, 5}}, Segmento{{0, 5}, {5, 5}}},
    {"AttraversaInOrizzontale", {{-5, 5}, {15, 5}}, Segmento{{0, 5}, {10, 5}}},
    {"AttraversaInVerticale", {{5, -5}, {5, 15}}, Segmento{{5, 0}, {5, 10}}},
    {"AlRovescioGliEstremiRestanoAlLoroPosto", {{15, 5}, {-5, 5}}, Segmento{{10, 5}, {0, 5}}},
    {"DiagonalePerDueAngoli", {{-5, -5}, {15, 15}}, Segmento{{0, 0}, {10, 10}}},
    {"SulBordoEDentro", {{10, -5}, {10, 15}}, Segmento{{10, 0}, {10, 10}}},
    {"ToccaSoloUnAngolo", {{-5, 5}, {5, -5}}, Segmento{{0, 0}, {0, 0}}},
    {"PassaFuoriDaUnAngolo", {{-5, 4}, {4, -5}}, std::nullopt},
    {"UnPuntoDentro", {{3, 3}, {3, 3}}, Segmento{{3, 3}, {3, 3}}},
    {"UnPuntoFuori", {{3, 11}, {3, 11}}, std::nullopt},
    {"Infinito", {{-INF, 5}, {5, 5}}, std::nullopt},
    {"NonUnNumero", {{1, 1}, {NAN_, 5}}, std::nullopt},
};

class Ritaglio : public ::testing::TestWithParam<Caso> {};

TEST_P(Ritaglio, ParteDentro) {
  const Caso& c = GetParam();
  const auto parte = ritaglia(c.s, DIECI);
  ASSERT_EQ(parte.has_value(), c.atteso.has_value()) << c.s;
  if (!parte) return;
  EXPECT_EQ(parte->a.x, c.atteso->a.x) << *parte;
  EXPECT_EQ(parte->a.y, c.atteso->a.y) << *parte;
  EXPECT_EQ(parte->b.x, c.atteso->b.x) << *parte;
  EXPECT_EQ(parte->b.y, c.atteso->b.y) << *parte;
}

INSTANTIATE_TEST_SUITE_P(Casi, Ritaglio, ::testing::ValuesIn(CASI),
                         [](const auto& info) { return std::string(info.param.nome); });

// A steep line whose end points lie far outside: the clipped ends are on
// the borders exactly, the other coordinate where the line crosses them.
TEST(RitaglioLontano, GliEstremiTagliatiStannoSulBordo) {
  const auto parte = ritaglia({{3, -1e18L}, {7, 1e18L}}, DIECI);
  ASSERT_TRUE(parte);
  EXPECT_EQ(parte->a.y, 0);
  EXPECT_EQ(parte->b.y, 10);
  EXPECT_NEAR(static_cast<double>(parte->a.x), 5, 1e-9);
  EXPECT_NEAR(static_cast<double>(parte->b.x), 5, 1e-9);
}

// Whatever the magnitudes, what is kept lies inside the rectangle, borders
// included: neither a coordinate computed along the line nor an end point
// left where it was (t rounds to 0 or 1 on a long segment) lies past one.
TEST(RitaglioLontano, UnEstremoAppenaFuoriSuUnSegmentoLunghissimo) {
  // 1e28 long: b's border lies 1e-25 of the length before it, and t rounds
  // to 1.
  const auto parte = ritaglia({{-1e28L, 5}, {10.001L, 5}}, DIECI);
  ASSERT_TRUE(parte);
  EXPECT_EQ(parte->a.x, 0);
  EXPECT_EQ(parte->b.x, 10);
}

TEST(RitaglioLontano, CioCheRestaStaNelRiquadro) {
  const Riquadro schermo{-25, -25, 664, 504};
  std::mt19937_64 caso(19);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> esponente(0, 30);
  auto valore = [&] {
    return static_cast<long double>(mantissa(caso)) * std::pow(10.0L, esponente(caso));
  };
  int tagliati = 0;
  for (int i = 0; i < 20000; ++i) {
    const Segmento s{{valore(), valore()}, {valore(), valore()}};
    const auto parte = ritaglia(s, schermo);
    if (!parte) continue;
    ++tagliati;
    for (const PuntoReale p : {parte->a, parte->b}) {
      ASSERT_GE(p.x, schermo.sinistra) << s;
      ASSERT_LE(p.x, schermo.destra) << s;
      ASSERT_GE(p.y, schermo.alto) << s;
      ASSERT_LE(p.y, schermo.basso) << s;
    }
  }
  EXPECT_GT(tagliati, 100);  // the sample reaches the screen often enough
}

}  // namespace
}  // namespace pareggio
