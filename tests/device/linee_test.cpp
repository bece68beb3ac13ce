// Lines and frames: the pixels of the whole ideal line that fall on the
// screen, however far outside the end points lie.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "device/core/grafica.h"
#include "dispositivo.h"

namespace {

using namespace pareggio;
using Pixel = std::pair<int, int>;

// The whole line, walked step by step along its major axis from the end with
// the smaller major coordinate; the minor coordinate moves when the running
// error passes half a pixel, a half counting as passed.
std::vector<Pixel> lineaIdeale(int x1, int y1, int x2, int y2) {
  const bool orizzontale = std::abs(x2 - x1) >= std::abs(y2 - y1);
  if (orizzontale ? x2 < x1 : y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long da = orizzontale ? x2 - x1 : y2 - y1;
  const long scarto = orizzontale ? y2 - y1 : x2 - x1;
  const long passo = scarto >= 0 ? 1 : -1;
  const long db = std::abs(scarto);
  std::vector<Pixel> v;
  long resto = da, minore = orizzontale ? y1 : x1;
  for (long t = 0; t <= da; ++t) {
    const long maggiore = (orizzontale ? x1 : y1) + t;
    v.emplace_back(orizzontale ? Pixel(maggiore, minore) : Pixel(minore, maggiore));
    resto += 2 * db;
    if (resto >= 2 * da) {
      resto -= 2 * da;
      minore += passo;
    }
  }
  return v;
}

using Schermo = std::vector<std::uint8_t>;

Schermo attesoDa(const std::vector<Pixel>& pixel, std::uint8_t colore) {
  Schermo s(LARGHEZZA * ALTEZZA, 0);
  for (auto [x, y] : pixel)
    if (x >= 0 && y >= 0 && x < LARGHEZZA && y < ALTEZZA)
      s[static_cast<std::size_t>(y) * LARGHEZZA + static_cast<std::size_t>(x)] = colore;
  return s;
}

// Where the screen differs from the expected one, for the failure message.
std::string differenze(const Schermo& atteso) {
  const auto f = framebuffer();
  std::ostringstream o;
  int quante = 0;
  for (std::size_t i = 0; i < atteso.size(); ++i)
    if (f[i] != atteso[i] && quante++ < 5)
      o << " (" << i % LARGHEZZA << "," << i / LARGHEZZA << ") is " << int(f[i]) << " not "
        << int(atteso[i]) << ";";
  if (quante > 0) o << " " << quante << " pixels differ";
  return o.str();
}

struct Segmento {
  int x1, y1, x2, y2;
};

std::ostream& operator<<(std::ostream& o, const Segmento& s) {
  return o << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

using Linee = prova::DispositivoInMemoria;

void disegna(const Segmento& s) {
  line(static_cast<std::int16_t>(s.x1), static_cast<std::int16_t>(s.y1),
       static_cast<std::int16_t>(s.x2), static_cast<std::int16_t>(s.y2));
}

TEST_F(Linee, OgniOttanteEIlSuoInversoDannoLaLineaIdeale) {
  const Segmento casi[] = {
      {100, 100, 300, 170}, {100, 100, 170, 300},  // shallow and steep, down-right
      {300, 100, 100, 170}, {170, 100, 100, 300},  // down-left
      {100, 300, 300, 230}, {100, 300, 170, 100},  // up-right
      {300, 300, 100, 230}, {170, 300, 100, 100},  // up-left
      {10, 10, 110, 110},   {110, 10, 10, 110},    // diagonals
      {0, 0, 639, 479},     {639, 0, 0, 479},      // corner to corner
      {5, 5, 9, 6},         {5, 5, 6, 9},          // a half-pixel tie at the middle
      {20, 40, 21, 41},     {20, 40, 23, 40},      // tiny ones
  };
  setcolor(12);
  for (const Segmento& s : casi) {
    const auto ideale = lineaIdeale(s.x1, s.y1, s.x2, s.y2);
    const Schermo atteso = attesoDa(ideale, 12);
    for (const Segmento& verso : {s, Segmento{s.x2, s.y2, s.x1, s.y1}}) {
      cleardevice();
      disegna(verso);
      EXPECT_EQ(framebuffer().size(), atteso.size());
      EXPECT_EQ(differenze(atteso), "") << verso;
      // Whatever the rule, both ends lit and one pixel per major step.
      EXPECT_EQ(pixel(s.x1, s.y1), 12) << verso;
      EXPECT_EQ(pixel(s.x2, s.y2), 12) << verso;
      EXPECT_EQ(accesi(), static_cast<std::size_t>(
                              std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1)) + 1))
          << verso;
    }
  }
}

TEST_F(Linee, OgniPixelStaAMezzoPixelDallaLineaVera) {
  setcolor(2);
  const Segmento s{30, 400, 300, 20};
  cleardevice();
  disegna(s);
  const double pendenza = double(s.x2 - s.x1) / double(s.y2 - s.y1);  // steep: x as a function of y
  for (int y = 20; y <= 400; ++y) {
    int lit = 0;
    for (int x = 0; x < LARGHEZZA; ++x)
      if (pixel(x, y)) {
        ++lit;
        EXPECT_LE(std::abs(x - (s.x1 + pendenza * (y - s.y1))), 0.5) << x << "," << y;
      }
    EXPECT_EQ(lit, 1) << "row " << y;
  }
}

TEST_F(Linee, SegmentiLontaniSiRitaglianoComeLaLineaIntera) {
  std::vector<Segmento> casi = {
      {-32768, -32768, 32767, 32767},  // through the screen, corner to corner of int16
      {-32768, 32767, 32767, -32768},
      {-32768, 240, 32767, 240},  // horizontal and vertical, far both ways
      {320, -32768, 320, 32767},
      {-32768, 0, 32767, 479},    // just inside the top and bottom rows
      {-30000, -20, 30000, 500},  // passes the screen, shallow, minor axis partly off
      {100, 100, 32767, 32000},   // one end on the screen
      {600, 400, -32768, -31000},
      {320, 240, 320, -32768},
      {-32768, -32768, -100, -100},  // wholly off the screen
      {700, -5, 32767, 32767},
      {-1000, 479 + 1000, 1000, 479 - 1000},      // crossing the bottom-left corner
      {639 - 20000, -20000, 639 + 20000, 20000},  // through the top-right corner
      {-32768, -12, 32767, 30},                   // steepness that crosses the top edge off screen
  };
  std::mt19937 azzardo(20240601);
  std::uniform_int_distribution<int> ovunque(-32768, 32767), vicino(-700, 1300);
  for (int i = 0; i < 300; ++i) {
    auto& d = (i % 3 == 0) ? vicino : ovunque;
    casi.push_back({d(azzardo), d(azzardo), ovunque(azzardo), ovunque(azzardo)});
  }
  setcolor(4);
  for (const Segmento& s : casi) {
    cleardevice();
    disegna(s);
    EXPECT_EQ(differenze(attesoDa(lineaIdeale(s.x1, s.y1, s.x2, s.y2), 4)), "") << s;
  }
}

TEST_F(Linee, PuntoOrizzontaleEVerticale) {
  setcolor(6);
  line(5, 7, 5, 7);
  EXPECT_EQ(accesi(), 1u);
  EXPECT_EQ(pixel(5, 7), 6);

  cleardevice();
  line(-32768, 0, 32767, 0);
  line(0, -32768, 0, 32767);
  line(639, 32767, 639, -32768);
  line(32767, 479, -32768, 479);
  for (int x = 0; x < LARGHEZZA; ++x) EXPECT_EQ(pixel(x, 0) & pixel(x, 479), 6) << x;
  for (int y = 0; y < ALTEZZA; ++y) EXPECT_EQ(pixel(0, y) & pixel(639, y), 6) << y;
  EXPECT_EQ(accesi(), static_cast<std::size_t>(2 * LARGHEZZA + 2 * ALTEZZA - 4));

  cleardevice();
  line(-1, -32768, -1, 32767);  // one column or row beside the screen: nothing
  line(640, 0, 640, 479);
  line(-32768, -1, 32767, -1);
  line(0, 480, 639, 480);
  EXPECT_EQ(accesi(), 0u);
}

TEST_F(Linee, IlColoreDellaLineaEQuelloCorrente) {
  setcolor(3);
  line(10, 10, 20, 10);
  putpixel(30, 30, 9);  // its own colour, the current one unchanged
  EXPECT_EQ(getcolor(), 3);
  EXPECT_EQ(pixel(15, 10), 3);
  EXPECT_EQ(pixel(30, 30), 9);
}

TEST_F(Linee, PixelFuoriDalloSchermoNonToccanoNulla) {
  const std::array<Pixel, 8> fuori = {Pixel{-1, 0},     {640, 0},       {0, -1},    {0, 480},
                                      {-32768, -32768}, {32767, 32767}, {639, 480}, {640, 479}};
  for (auto [x, y] : fuori) putpixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 5);
  EXPECT_EQ(accesi(), 0u);
  putpixel(0, 0, 5);
  putpixel(639, 479, 5);
  EXPECT_EQ(pixel(0, 0), 5);
  EXPECT_EQ(pixel(639, 479), 5);
  EXPECT_EQ(accesi(), 2u);
}

TEST_F(Linee, RettangoloEUnaCornice) {
  setcolor(4);
  for (const Segmento& s :
       {Segmento{0, 0, 200, 110}, Segmento{200, 110, 0, 0}, Segmento{200, 0, 0, 110}}) {
    cleardevice();
    rectangle(static_cast<std::int16_t>(s.x1), static_cast<std::int16_t>(s.y1),
              static_cast<std::int16_t>(s.x2), static_cast<std::int16_t>(s.y2));
    for (int y = 0; y < ALTEZZA; ++y)
      for (int x = 0; x < LARGHEZZA; ++x) {
        const bool dentro = x <= 200 && y <= 110;
        const bool bordo = dentro && (x == 0 || x == 200 || y == 0 || y == 110);
        ASSERT_EQ(pixel(x, y), bordo ? 4 : 0) << s << " at " << x << "," << y;
      }
  }
}

TEST_F(Linee, RettangoloInParteFuoriMostraSoloILatiVisibili) {
  setcolor(1);
  rectangle(-10, -10, 700, 500);  // all four sides off the screen
  EXPECT_EQ(accesi(), 0u);
  rectangle(-10, 5, 100, 32767);  // the top and right sides show
  for (int x = 0; x <= 100; ++x) EXPECT_EQ(pixel(x, 5), 1) << x;
  for (int y = 5; y < ALTEZZA; ++y) EXPECT_EQ(pixel(100, y), 1) << y;
  EXPECT_EQ(accesi(), static_cast<std::size_t>(101 + (ALTEZZA - 5) - 1));
}

}  // namespace
