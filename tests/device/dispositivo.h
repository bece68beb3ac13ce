// The device opened in memory from a folder of its own holding the built
// driver file, and closed again after each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "device/core/grafica.h"
#include "processo.h"

namespace prova {

// Fixture for tests that draw and then inspect the result: setup puts the driver where the opening
// looks for it, and the two readers work on the live framebuffer, so they are for use between
// setup and teardown.
inline std::string driverCostruito() { return cartellaBin() + "/" + pareggio::FILE_DRIVER; }

class DispositivoInMemoria : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(driverCostruito(),
                               cartella_.percorso() + "/" + pareggio::FILE_DRIVER);
    std::int16_t driver = pareggio::MEMORIA, modo = 0;
    pareggio::initgraph(&driver, &modo, cartella_.percorso().c_str());
    ASSERT_EQ(pareggio::graphresult(), pareggio::grOk);
    ASSERT_TRUE(pareggio::graficaAperta());
  }
  // Runs even when an assertion in SetUp has failed.
  void TearDown() override { pareggio::closegraph(); }

  static std::uint8_t pixel(int x, int y) {
    // Rows lie end to end, one byte per pixel: with a width of 640, (3, 2) is index 1283.
    // Coordinates must be inside the picture.
    return pareggio::framebuffer()[static_cast<std::size_t>(y) * pareggio::LARGHEZZA +
                                   static_cast<std::size_t>(x)];
  }
  static std::size_t accesi() {
    const auto f = pareggio::framebuffer();
    return static_cast<std::size_t>(
        std::count_if(f.begin(), f.end(), [](auto p) { return p != 0; }));
  }

  // New for each test, as the fixture is, so the copy finds no earlier file, which copy_file would
  // refuse to overwrite.
  CartellaTemporanea cartella_;
};

}  // namespace prova
