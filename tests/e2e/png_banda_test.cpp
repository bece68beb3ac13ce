// pareggio-png --banda and --prezzi on the release program: the pictures
// carry the bands, the observed range, the break-even interval and the
// scenario lines in their colours, and the faithful chart's pixels stay as
// they are wherever nothing new lies.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "device/core/vga16.h"
#include "immagine.h"
#include "processo.h"

namespace {

constexpr int W = 640, H = 480;

// The palette index of every pixel (white read as 15, the background).
std::vector<int> indici(const std::string& file) {
  const auto png = prova::leggiPng(file);
  EXPECT_TRUE(png) << file;
  std::vector<int> v(W * H, -1);
  if (!png) return v;
  for (std::size_t i = 0; i < v.size(); ++i)
    for (int k = 15; k >= 0; --k) {
      const auto& c = pareggio::TAVOLOZZA_VGA16[static_cast<std::size_t>(k)];
      if (png->pixel[i] == prova::Rgb8{c.r, c.g, c.b}) {
        v[i] = k;
        break;
      }
    }
  return v;
}

struct Caso {
  std::string dialogo;
  std::vector<std::string> opzioni;
  std::set<int> attesi[2];  // the new colours each chart must show
};

class Annotati : public ::testing::TestWithParam<Caso> {};

TEST_P(Annotati, FedeliDoveNullaDiNuovo) {
  const Caso& c = GetParam();
  prova::CartellaTemporanea fedele, annotato;
  ASSERT_EQ(prova::esegui({prova::programma("pareggio-png"), fedele.percorso()}, c.dialogo).stato,
            0);
  std::vector<std::string> argv{prova::programma("pareggio-png")};
  argv.insert(argv.end(), c.opzioni.begin(), c.opzioni.end());
  argv.push_back(annotato.percorso());
  const auto e = prova::esegui(argv, c.dialogo);
  ASSERT_EQ(e.stato, 0) << e.err;
  // The new layers' colours; the second legend's box may hold anything.
  const std::set<int> nuovi{11, 7, 5, 10, 9};
  for (int quale = 0; quale < 2; ++quale) {
    SCOPED_TRACE("chart " + std::to_string(quale + 1));
    const std::string nome = "/grafico" + std::to_string(quale + 1) + ".png";
    const auto a = indici(fedele.percorso() + nome);
    const auto b = indici(annotato.percorso() + nome);
    int alterati = 0;
    std::set<int> visti;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int pa = a[static_cast<std::size_t>(y * W + x)];
        const int pb = b[static_cast<std::size_t>(y * W + x)];
        if (nuovi.count(pb)) visti.insert(pb);
        const bool legenda = x <= 200 && y >= 114 && y <= 114 + 18 * 5 + 6;
        if (pa == pb || nuovi.count(pb) || legenda) continue;
        if (++alterati <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << pa << " became " << pb;
      }
    EXPECT_EQ(alterati, 0);
    for (const int k : c.attesi[quale]) EXPECT_TRUE(visti.count(k)) << "no pixel of colour " << k;
  }
}

const std::string ESEMPIO = "1\n52\n1\n2\n68\n1\n3\n91\n1\n4\n109\n1\n5\n131\n0\n30\n";

INSTANTIATE_TEST_SUITE_P(
    Tabella, Annotati,
    ::testing::Values(Caso{ESEMPIO, {"--banda"}, {{11, 7, 10}, {11, 5, 10}}},
                      Caso{ESEMPIO,
                           {"--banda", "--livello", "0.5", "--prezzi", "25,35"},
                           {{11, 7, 10}, {11, 5, 10, 9}}},
                      Caso{ESEMPIO, {"--prezzi", "40"}, {{}, {9}}},
                      // Two points: no errors, so no band and no interval, only the range.
                      Caso{"1\n50\n1\n2\n70\n0\n30\n", {"--banda"}, {{10}, {10}}}));

}  // namespace
