// The chart reduced for a screen smaller than it, on the in-memory screen:
// the worked example and the 20 points with negative values, both charts,
// at the sizes small terminals and windows give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/core/grafica.h"
#include "device/presentation/colori.h"
#include "device/presentation/riduzione.h"
#include "esempio.h"
#include "ridotto.h"

namespace {

using namespace pareggio;

struct Caso {
  const char* dati;
  int grafico;
  int larghezza, altezza;
};

void PrintTo(const Caso& c, std::ostream* o) {
  *o << c.dati << " " << c.grafico << " " << c.larghezza << "x" << c.altezza;
}

StatoRun statoDi(const std::string& dati) {
  return dati == "venti" ? esempio::stato(esempio::VENTI, 40) : esempio::stato();
}

ridotto::Vista vista(const Immagine& r) {
  return {r.larghezza, r.altezza, [&r](int x, int y) { return r.colori[r.at(x, y)]; }};
}

class Ridotto : public testing::TestWithParam<Caso> {};

TEST_P(Ridotto, LegendaInteraTestiLeggibiliOgniPuntoUnaCroceAssiContinui) {
  const Caso c = GetParam();
  const StatoRun s = statoDi(c.dati);
  const Fotogramma f = esempio::grafico(c.grafico, s);
  const Immagine r = immagineDaMostrare(f, c.larghezza, c.altezza);
  ASSERT_EQ(r.larghezza, c.larghezza);
  ASSERT_EQ(r.altezza, c.altezza);
  const std::vector<ridotto::Punto> osservati =
      c.grafico == 1 ? ridotto::centri(s) : std::vector<ridotto::Punto>{};
  EXPECT_EQ(ridotto::difetti(vista(r), f, osservati), "");
}

std::vector<Caso> casi() {
  // xterm at 80 x 24, 100 x 30 and 60 x 18 (6 x 13 cells, above the last
  // row), kitty's default window, a window one pixel short of the chart,
  // and one whose legend covers half of it.
  const std::vector<std::pair<int, int>> misure = {{392, 294}, {496, 372}, {288, 216},
                                                   {533, 400}, {639, 479}, {240, 180}};
  std::vector<Caso> v;
  for (const char* dati : {"esempio", "venti"})
    for (int g : {1, 2})
      for (auto [w, h] : misure) v.push_back({dati, g, w, h});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Misure, Ridotto, testing::ValuesIn(casi()), [](const auto& i) {
  return std::string(i.param.dati) + "_" + std::to_string(i.param.grafico) + "_" +
         std::to_string(i.param.larghezza) + "x" + std::to_string(i.param.altezza);
});

// Small fixtures drawn with the device's own operations.
class Pezzi : public testing::Test {
 protected:
  void SetUp() override {
    esempio::apriSchermo();
    cleardevice();
    setbkcolor(BIANCO);
  }
};

TEST_F(Pezzi, AllaGrandezzaPienaIlQuadroEIdentico) {
  setcolor(ROSSO);
  rectangle(0, 0, 200, 110);
  outtextxy(2, 2, "Legenda:");
  putpixel(300, 300, BLU);
  const Fotogramma f = fotogrammaCorrente();
  for (auto [w, h] : {std::pair{640, 480}, std::pair{800, 600}}) {
    const Immagine r = immagineDaMostrare(f, w, h);
    ASSERT_EQ(r.larghezza, LARGHEZZA);
    ASSERT_EQ(r.altezza, ALTEZZA);
    EXPECT_TRUE(std::equal(r.indici.begin(), r.indici.end(), f.pixel.begin()));
  }
}

// A text over a line: the line shows wherever the glyphs leave it, in the
// reduced picture as at full size.
TEST_F(Pezzi, UnaLineaSottoUnTestoRestaInteraFraLeLettere) {
  setcolor(MARRONE);
  line(320, 0, 320, 479);
  setcolor(CIANO);
  outtextxy(300, 236, "OOOOOO");
  const Immagine r = immagineDaMostrare(fotogrammaCorrente(), 320, 240);
  const int x = 320 * 320 / LARGHEZZA;
  for (int y = 0; y < 240; ++y) EXPECT_NE(r.at(x, y), 0) << "row " << y;
}

// Markers in a row closer than the reduction keeps apart, one on the
// picture's edge, one under a later line: each a whole cross.
TEST_F(Pezzi, OgniSegnoUnaCroceAncheAlBordoESottoUnaLinea) {
  const std::vector<ridotto::Punto> punti = {
      {100, 100}, {104, 100}, {638, 240}, {1, 478}, {400, 300}};
  for (const auto& p : punti)
    for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}})
      putpixel(static_cast<std::int16_t>(p.x + dx), static_cast<std::int16_t>(p.y + dy), ROSSO);
  setcolor(ROSSO_CHIARO);
  line(0, 300, 639, 300);
  const Fotogramma f = fotogrammaCorrente();
  const Immagine r = immagineDaMostrare(f, 213, 160);
  for (const auto& p : punti) {
    const int cx = std::clamp(p.x * 213 / LARGHEZZA, 1, 211),
              cy = std::clamp(p.y * 160 / ALTEZZA, 1, 158);
    for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}})
      EXPECT_EQ(r.at(cx + dx, cy + dy), ROSSO) << p.x << "," << p.y << " at " << dx << "," << dy;
  }
}

// Smaller than the legend: it is reduced with the rest, never cut.
TEST_F(Pezzi, UnaLegendaPiuGrandeDelQuadroSiRiduceConIlResto) {
  setcolor(ROSSO);
  rectangle(0, 0, 200, 110);
  setcolor(BLU);
  line(2, 24, 19, 24);
  outtextxy(24, 20, "Retta_dei_ricavi");
  const Immagine r = immagineDaMostrare(fotogrammaCorrente(), 160, 120);
  const int destra = 200 * 160 / LARGHEZZA, basso = 110 * 120 / ALTEZZA;
  for (int x = 0; x <= destra; ++x) {
    EXPECT_EQ(r.at(x, 0), ROSSO) << x;
    EXPECT_EQ(r.at(x, basso), ROSSO) << x;
  }
  for (int y = 0; y <= basso; ++y) EXPECT_EQ(r.at(destra, y), ROSSO) << y;
}

}  // namespace
