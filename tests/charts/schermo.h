// The in-memory screen shared by the chart tests: opened once per process,
// cleared for every test, with the worked example's extent
// (x from -1 to 4, y from -1 to 110) on 640 x 480.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "charts/mappa.h"
#include "device/core/grafica.h"
#include "flow/fasi.h"
#include "stats/estremi.h"

namespace prova_grafici {

struct Estensione {
  float minX, maxX, minY, maxY;
};

inline constexpr Estensione ESEMPIO{-1.0f, 4.0f, -1.0f, 110.0f};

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

class Schermo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (pareggio::graficaAperta()) return;
    pareggio::StatoRun s;
    s.gdriver = pareggio::MEMORIA;
    ASSERT_TRUE(pareggio::apriFaseGrafica(s, PAREGGIO_BIN_DIR));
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
