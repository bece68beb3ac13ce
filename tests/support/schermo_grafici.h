// The in-memory screen shared by the chart tests: opened once per process
// with the build's driver file, cleared for every test, with the worked
// example's extent (x from -1 to 4, y from -1 to 110) on 640 x 480.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "charts/mappa.h"
#include "device/core/grafica.h"
#include "stats/estremi.h"

namespace prova_grafici {

struct Estensione {
  float minX, maxX, minY, maxY;
};

inline constexpr Estensione ESEMPIO{-1.0f, 4.0f, -1.0f, 110.0f};

// The worked example's points, as the charts take them: any record with
// float fields x and y.
struct Punto {
  float x, y;
};
inline constexpr Punto PUNTI[] = {{1, 50}, {2, 70}, {3, 90}, {4, 110}};

inline void impostaEstensione(Estensione e) {
  pareggio::minX = e.minX;
  pareggio::maxX = e.maxX;
  pareggio::minY = e.minY;
  pareggio::maxY = e.maxY;
}

inline std::uint8_t pixel(int x, int y) {
  return pareggio::framebuffer()[static_cast<std::size_t>(y) * pareggio::LARGHEZZA +
                                 static_cast<std::size_t>(x)];
}

inline std::vector<std::uint8_t> copia() {
  const auto fb = pareggio::framebuffer();
  return {fb.begin(), fb.end()};
}

// The worked example's mapping, written out.
inline int colonna(long double x) { return static_cast<int>((x + 1) * 589 / 5 + 25); }
inline int riga(long double y) { return static_cast<int>(454 - (y + 1) * 429 / 111); }

// A point's marker: the four corners and the centre lit in `colore`, the
// middles of the sides not.
inline void attesiMarcatore(int x, int y, std::uint8_t colore) {
  for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}})
    EXPECT_EQ(pixel(x + dx, y + dy), colore) << x + dx << "," << y + dy;
  for (auto [dx, dy] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}})
    EXPECT_NE(pixel(x + dx, y + dy), colore) << x + dx << "," << y + dy;
}

class Schermo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (pareggio::graficaAperta()) return;
    std::int16_t driver = pareggio::MEMORIA, modo = 0;
    pareggio::initgraph(&driver, &modo, PAREGGIO_BIN_DIR);
    ASSERT_EQ(pareggio::graphresult(), pareggio::grOk);
  }
  void SetUp() override {
    ASSERT_TRUE(pareggio::graficaAperta());
    pareggio::scrW = pareggio::getmaxx();
    pareggio::scrH = pareggio::getmaxy();
    pareggio::cleardevice();
    pareggio::setcolor(15);
    impostaEstensione(ESEMPIO);
  }
};

}  // namespace prova_grafici
