// The extent widening, with its otherwise-branch.
#include "stats/estremi.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace pareggio {
namespace {

struct Caso {
  std::string nome;
  std::vector<std::pair<float, float>> punti;
  float minX, maxX, minY, maxY;
  // GoogleTest finds this by argument-dependent lookup and shows the case's name instead of a dump
  // of the object's bytes.
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

class Estremi : public testing::TestWithParam<Caso> {
 protected:
  // The extents are shared state outside the fixture, so without this reset a case would start
  // from the values the previous one left.
  void SetUp() override { azzeraEstremi(); }
};

TEST_P(Estremi, DopoIPunti) {
  const Caso& c = GetParam();
  // The order of the points counts: after -5 has lowered the minimum, -3 is not below it and so
  // raises the maximum from -32768 to -3.
  for (auto [x, y] : c.punti) aggiornaEstremi(x, y);
  EXPECT_EQ(minX, c.minX);
  EXPECT_EQ(maxX, c.maxX);
  EXPECT_EQ(minY, c.minY);
  EXPECT_EQ(maxY, c.maxY);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Estremi,
    testing::Values(
        Caso{"iniziali", {}, -1, -32768, -1, -32768},
        Caso{"positivi", {{1, 50}, {4, 110}, {2, 70}}, -1, 4, -1, 110},
        // -5 lowers the minimum and is not compared with the maximum, which
        // stays at -32768 although -5 exceeds it.
        Caso{"minimoNonToccaMassimo", {{-5, -7}}, -5, -32768, -7, -32768},
        Caso{"massimoDopo", {{-5, -7}, {-3, -2}}, -5, -3, -7, -2},
        Caso{"assiIndipendenti", {{-5, 3}, {2, -9}}, -5, 2, -9, 3},
        // The minima never rise above -1.
        Caso{"minimaFermiAMenoUno", {{0, 0}, {-0.5f, -0.5f}}, -1, 0, -1, 0},
        Caso{"pareggioFuoriCampo", {{1, 50}, {4, 110}, {3000, 90000}}, -1, 3000, -1, 90000}),
    [](const auto& info) { return info.param.nome; });

// Not a TEST_P, so SetUp does not run here. From the initial values the two calls would move all
// four extents, to -9 and 9 on each axis.
TEST(Estremi, AzzeraTornaAiValoriIniziali) {
  aggiornaEstremi(-9, 9);
  aggiornaEstremi(9, -9);
  azzeraEstremi();
  EXPECT_EQ(minX, -1.0f);
  EXPECT_EQ(maxX, -32768.0f);
  EXPECT_EQ(minY, -1.0f);
  EXPECT_EQ(maxY, -32768.0f);
}

}  // namespace
}  // namespace pareggio
