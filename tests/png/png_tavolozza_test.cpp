// The encoder's files, read back by libpng: the size, and at every pixel
// the colour its index maps to, for pictures of every shape the encoder
// cuts into bands differently.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "immagine.h"
#include "png/png_tavolozza.h"

namespace {

using pareggio::CodificatorePng;
using pareggio::Rgb;

std::array<Rgb, 16> mappa() {
  std::array<Rgb, 16> m{};
  for (std::size_t i = 0; i < m.size(); ++i)
    m[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 7),
            static_cast<std::uint8_t>(i * i)};
  return m;
}

// Indices with the high bits set too, which must not count: long runs, rows
// repeating the one above, and noise.
std::vector<std::uint8_t> indici(int w, int h, std::uint32_t seme) {
  std::mt19937 g(seme);
  std::vector<std::uint8_t> v(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto x = static_cast<int>(i % static_cast<std::size_t>(w));
    if (i >= static_cast<std::size_t>(w) && g() % 4 != 0) v[i] = v[i - static_cast<std::size_t>(w)];
    else if (x > 0 && g() % 8 != 0) v[i] = v[i - 1];
    else v[i] = static_cast<std::uint8_t>(g());
  }
  return v;
}

class FilePng : public ::testing::Test {
 protected:
  std::filesystem::path file_ = std::filesystem::temp_directory_path() /
                                ("pareggio-png-" + std::to_string(::getpid()) + ".png");
  void TearDown() override { std::filesystem::remove(file_); }

  std::optional<prova::Immagine> rileggi(const std::string& png, std::string& errore) {
    std::ofstream(file_, std::ios::binary)
        .write(png.data(), static_cast<std::streamsize>(png.size()));
    return prova::leggiPng(file_.string(), &errore);
  }
};

TEST_F(FilePng, OgniPixelDelSuoColore) {
  struct Forma {
    int w, h;
  };
  // A chart; one pixel; an odd width; bands of one row each; a row longer
  // than the compressor's window; a tall picture of many bands.
  CodificatorePng codificatore;  // one for all, as pareggio-png uses it
  const auto colori = mappa();
  for (const Forma f : {Forma{640, 480}, Forma{1, 1}, Forma{641, 3}, Forma{3, 2}, Forma{60001, 2},
                        Forma{110000, 2}, Forma{2, 70000}}) {
    SCOPED_TRACE(std::to_string(f.w) + " x " + std::to_string(f.h));
    const auto v = indici(f.w, f.h, static_cast<std::uint32_t>(f.w * 31 + f.h));
    const auto png = codificatore.codifica(v, f.w, f.h, colori);
    ASSERT_TRUE(png);
    std::string errore;
    const auto im = rileggi(*png, errore);
    ASSERT_TRUE(im) << errore;
    ASSERT_EQ(im->larghezza, f.w);
    ASSERT_EQ(im->altezza, f.h);
    std::size_t diversi = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Rgb c = colori[v[i] & 0x0Fu];
      diversi += !(im->pixel[i] == prova::Rgb8{c.r, c.g, c.b});
    }
    EXPECT_EQ(diversi, 0u);
  }
}

TEST(CodificatorePng, NullaQuandoLeMisureNonTornano) {
  CodificatorePng codificatore;
  const std::vector<std::uint8_t> v(12, 1);
  EXPECT_FALSE(codificatore.codifica(v, 4, 4, mappa()));
  EXPECT_FALSE(codificatore.codifica(v, 0, 12, mappa()));
  EXPECT_FALSE(codificatore.codifica(v, -3, -4, mappa()));
  EXPECT_TRUE(codificatore.codifica(v, 4, 3, mappa()));
}

}  // namespace
