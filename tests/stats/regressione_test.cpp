// The least-squares arithmetic against values worked out by hand, stored
// floats compared exactly.
#include "stats/regressione.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace pareggio {
namespace {

// The fields follow the order of the calculation, and the table fills them by position. The stored
// quantities are floats, while slope and intercept are long double so that they can be compared
// before any rounding to float.
struct Caso {
  std::string nome;
  std::vector<std::pair<float, float>> punti;
  float sx, sy, sxx, sxy;  // the four sums
  float varx, covarxy;
  long double a, b;  // slope and intercept, unrounded
  float prezzo, xEq, yEq;
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

// For an even n, half the points are (0, 0) and half (2, 2): the sums are n and n, 2n and 2n, the
// mean is 1, and variance and covariance are both 2 - 1 = 1.
std::vector<std::pair<float, float>> alternati(int n) {
  std::vector<std::pair<float, float>> p;
  for (int i = 0; i < n; ++i) p.push_back(i % 2 ? std::pair{2.0f, 2.0f} : std::pair{0.0f, 0.0f});
  return p;
}

class Regressione : public testing::TestWithParam<Caso> {};

TEST_P(Regressione, SommeVarianzeRettaEPareggio) {
  const Caso& c = GetParam();
  // The sums must start at zero, since accumulaSomme adds each point to what they already hold.
  float sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (auto [x, y] : c.punti) accumulaSomme(sx, sy, sxx, sxy, x, y);
  EXPECT_EQ(sx, c.sx);
  EXPECT_EQ(sy, c.sy);
  EXPECT_EQ(sxx, c.sxx);
  EXPECT_EQ(sxy, c.sxy);

  const auto n = static_cast<std::int16_t>(c.punti.size());
  float varx = -1, covarxy = -1;
  // From here on each step takes the floats the step before has stored, so their rounding carries
  // into the expected slope and intercept.
  CalcolaVarianze(varx, covarxy, sx, sy, sxx, sxy, n);
  EXPECT_EQ(varx, c.varx);
  EXPECT_EQ(covarxy, c.covarxy);
  EXPECT_EQ(pendenza(varx, covarxy), c.a);
  EXPECT_EQ(intercetta(sx, sy, varx, covarxy, n), c.b);

  float xEq = -1, yEq = -1;
  // The break-even is where price * x meets a * x + b, that is x = b / (price - a). In the first
  // case 30 / (30 - 20) = 3 and y = 30 * 3 = 90; with the price -10 it is 30 / (-10 - 20) = -1 and
  // y = 10.
  CalcolaPuntoDiEquilibrio(&xEq, &yEq, sx, sy, varx, covarxy, n, c.prezzo);
  EXPECT_EQ(xEq, c.xEq);
  EXPECT_EQ(yEq, c.yEq);
}

// The first case by hand: the variance is 30/4 - 2.5 * 2.5 = 1.25, the covariance 900/4 - 2.5 * 80
// = 25, the slope 25 / 1.25 = 20 and the intercept 80 - 20 * 2.5 = 30. With three points the
// variance is stored a little above 2/3 and the covariance a little below 40/3, so the slope falls
// just short of 20 and the intercept just over 30, yet the stored break-even is still 3 and 90.
INSTANTIATE_TEST_SUITE_P(
    Casi, Regressione,
    testing::Values(Caso{"esempio",
                         {{1, 50}, {2, 70}, {3, 90}, {4, 110}},
                         10,
                         320,
                         30,
                         900,
                         1.25f,
                         25,
                         20,
                         30,
                         30,
                         3,
                         90},
                    // 14/3 - 4 and 460/3 - 140 rounded once each: in single precision
                    // they would give 0x1.55555p-1 and 0x1.aaaaap+3 instead.
                    Caso{"treePunti",
                         {{1, 50}, {2, 70}, {3, 90}},
                         6,
                         210,
                         14,
                         460,
                         0x1.555556p-1f,
                         0x1.aaaaaap+3f,
                         0x9.fffff70000048p+1L,
                         0xf.000011fffff7p+1L,
                         30,
                         3,
                         90},
                    Caso{"negativi",
                         {{-2, -10}, {-1, 0}, {0, 10}, {1, 20}},
                         -2,
                         20,
                         6,
                         40,
                         1.25f,
                         12.5f,
                         10,
                         10,
                         15,
                         2,
                         30},
                    // 200 * 200 does not fit in 16 bits: formed as a 16-bit product it
                    // would wrap to -25536 and the variance would come out 2.5664.
                    Caso{"oltre181", alternati(200), 200, 200, 400, 400, 1, 1, 1, 0, 3, 0, 0},
                    // A negative price is taken as it is.
                    Caso{"prezzoNegativo",
                         {{1, 50}, {2, 70}, {3, 90}, {4, 110}},
                         10,
                         320,
                         30,
                         900,
                         1.25f,
                         25,
                         20,
                         30,
                         -10,
                         -1,
                         10}),
    [](const auto& info) { return info.param.nome; });

}  // namespace
}  // namespace pareggio
