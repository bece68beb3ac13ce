// Text: the built-in 8 x 8 font at scale 1, top-left at the point, only the
// glyph's lit pixels painted, clipped at the screen's edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/core/font8x8.h"
#include "device/core/grafica.h"
#include "device/presentation/presentazione.h"
#include "dispositivo.h"

namespace {

using namespace pareggio;
using Pixel = std::pair<int, int>;
using Testo = prova::DispositivoInMemoria;

std::set<Pixel> accesiSulloSchermo() {
  std::set<Pixel> s;
  const auto f = framebuffer();
  for (int y = 0; y < ALTEZZA; ++y)
    for (int x = 0; x < LARGHEZZA; ++x)
      if (f[static_cast<std::size_t>(y) * LARGHEZZA + static_cast<std::size_t>(x)])
        s.insert({x, y});
  return s;
}

// The lit pixels of the text written at (x, y), as offsets from that point.
std::set<Pixel> forma(const std::string& testo) {
  cleardevice();
  outtextxy(100, 100, testo.c_str());
  std::set<Pixel> s;
  for (auto [x, y] : accesiSulloSchermo()) s.insert({x - 100, y - 100});
  cleardevice();
  return s;
}

TEST_F(Testo, OgniGlifoStaNellaSuaCellaEDisegnaQualcosa) {
  for (int c = 32; c <= 126; ++c) {
    const std::string s(1, static_cast<char>(c));
    const auto f = forma(s);
    if (c == ' ') {
      EXPECT_TRUE(f.empty());
      continue;
    }
    EXPECT_FALSE(f.empty()) << "'" << s << "' draws nothing";
    for (auto [x, y] : f) {
      EXPECT_TRUE(x >= 0 && x < 8 && y >= 0 && y < 8)
          << "'" << s << "' lights (" << x << "," << y << ") outside its cell";
    }
  }
}

TEST_F(Testo, DueCaratteriDiversiNonSiSomigliano) {
  std::vector<std::set<Pixel>> forme;
  for (int c = 33; c <= 126; ++c) forme.push_back(forma(std::string(1, static_cast<char>(c))));
  for (std::size_t i = 0; i < forme.size(); ++i)
    for (std::size_t j = i + 1; j < forme.size(); ++j)
      EXPECT_NE(forme[i], forme[j]) << "'" << char(33 + i) << "' and '" << char(33 + j) << "'";
}

TEST_F(Testo, IGlifiStannoDrittiENonSpecchiati) {
  // 'L': its stem on the left, its foot at the bottom of the letter.
  const auto l = forma("L");
  EXPECT_TRUE(l.count({1, 0}) && l.count({1, 6}) && l.count({5, 6}));
  EXPECT_FALSE(l.count({5, 0}));
  // '7': the bar on top, reaching the right.
  const auto sette = forma("7");
  EXPECT_TRUE(sette.count({1, 0}) && sette.count({5, 0}));
  EXPECT_FALSE(sette.count({1, 6}));
  // '_' runs the cell's full width in its bottom row, so that joined words read as one.
  std::set<Pixel> riga;
  for (int x = 0; x < 8; ++x) riga.insert({x, 7});
  EXPECT_EQ(forma("_"), riga);
  // '.' sits on the baseline, 'g' hangs below it, 'x' does not.
  EXPECT_TRUE(forma(".").count({2, 6}));
  EXPECT_TRUE(forma("g").count({3, 7}));
  for (int x = 0; x < 8; ++x) EXPECT_FALSE(forma("x").count({x, 7}));
}

TEST_F(Testo, OttoPixelPerCarattereSenzaSfondo) {
  // The background already painted stays where the glyphs leave it unlit.
  const auto a = forma("A"), b = forma("B");
  setcolor(5);
  for (int y = 200; y < 216; ++y)
    line(0, static_cast<std::int16_t>(y), 639, static_cast<std::int16_t>(y));
  setcolor(2);
  outtextxy(300, 204, "AB");
  for (int y = 200; y < 216; ++y)
    for (int x = 290; x < 330; ++x) {
      const bool inA = a.count({x - 300, y - 204}) > 0;
      const bool inB = b.count({x - 308, y - 204}) > 0;
      EXPECT_EQ(pixel(x, y), (inA || inB) ? 2 : 5) << x << "," << y;
    }
  EXPECT_EQ(getcolor(), 2);
}

TEST_F(Testo, AiMarginiSiVedeLaParteDentroLoSchermo) {
  const std::string t = "Wg_|";
  const auto intera = forma(t);
  const std::pair<int, int> posizioni[] = {
      {-4, 200}, {636, 200},       {-20, -3},      {600, 476},    {635, 475},  {-31, 0},
      {0, -7},   {-32768, -32768}, {32767, 32767}, {-32768, 100}, {100, 32767}};
  for (auto [px, py] : posizioni) {
    cleardevice();
    outtextxy(static_cast<std::int16_t>(px), static_cast<std::int16_t>(py), t.c_str());
    std::set<Pixel> attesi;
    for (auto [x, y] : intera) {
      const int sx = px + x, sy = py + y;
      if (sx >= 0 && sy >= 0 && sx < LARGHEZZA && sy < ALTEZZA) attesi.insert({sx, sy});
    }
    EXPECT_EQ(accesiSulloSchermo(), attesi) << "at " << px << "," << py;
  }
}

TEST_F(Testo, UnTestoLunghissimoSiFermaAlBordo) {
  const std::string lungo(100000, 'M');
  outtextxy(-32768, 10, lungo.c_str());  // runs across the whole screen and past it
  outtextxy(10, 10, "");
  outtextxy(10, 10, nullptr);
  for (int x = 0; x < LARGHEZZA; x += 8)
    EXPECT_EQ(pixel(x + 1, 10), 15) << x;  // every 'M''s left stem
}

TEST_F(Testo, ByteNonStampabiliSonoCelleVuote) {
  EXPECT_EQ(forma("\x01\x7f\x80\xff\t"), std::set<Pixel>{});
  EXPECT_EQ(forma("\xc3\xa8"
                  "A"),
            [] {  // two bytes of UTF-8, then A in the third cell
              std::set<Pixel> s;
              for (auto [x, y] : forma("A")) s.insert({x + 16, y});
              return s;
            }());
}

TEST_F(Testo, OgniScrittaVieneRicordataFinoAllaPulizia) {
  setcolor(3);
  outtextxy(24, 20, "Retta_dei_ricavi");
  setcolor(17);  // low four bits: 1
  outtextxy(-5, 470, "O");
  Fotogramma f = fotogrammaCorrente();
  ASSERT_EQ(f.testi.size(), 2u);
  EXPECT_EQ(f.testi[0].x, 24);
  EXPECT_EQ(f.testi[0].y, 20);
  EXPECT_EQ(f.testi[0].colore, 3);
  EXPECT_EQ(f.testi[0].testo, "Retta_dei_ricavi");
  EXPECT_EQ(f.testi[1].x, -5);
  EXPECT_EQ(f.testi[1].y, 470);
  EXPECT_EQ(f.testi[1].colore, 1);
  EXPECT_EQ(f.testi[1].testo, "O");
  cleardevice();
  EXPECT_TRUE(fotogrammaCorrente().testi.empty());
}

}  // namespace
