// The primitives on the in-memory screen: marker, label, lines across the
// extent, axes, and the current colour left as found.
#include "charts/primitive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "charts/livelli.h"
#include "schermo_grafici.h"

namespace {

using namespace pareggio;
using prova_grafici::copia;
using prova_grafici::Estensione;
using prova_grafici::impostaEstensione;
using prova_grafici::pixel;
using prova_grafici::PUNTI;
using prova_grafici::Punto;
using prova_grafici::Schermo;

using Primitive = Schermo;

TEST_F(Primitive, MarcatoreCinquePixelSenzaIPuntiMediDeiLati) {
  disegnaPunto(0, 0, 4);  // the origin: (142, 450)
  for (auto [x, y] : {std::pair{141, 449}, {143, 449}, {142, 450}, {141, 451}, {143, 451}})
    EXPECT_EQ(pixel(x, y), 4) << x << "," << y;
  for (auto [x, y] : {std::pair{142, 449}, {141, 450}, {143, 450}, {142, 451}})
    EXPECT_EQ(pixel(x, y), 0) << x << "," << y;
  int accesi = 0;
  for (auto v : copia()) accesi += v != 0;
  EXPECT_EQ(accesi, 5);
}

TEST_F(Primitive, MarcatoreSulBordoPerdeSoloIPixelFuoriSchermo) {
  impostaEstensione({-1, 588, -1, 3});  // one pixel per unit in x
  disegnaPunto(-26, -1, 4);             // column 0, row 454
  EXPECT_EQ(pixel(1, 453), 4);
  EXPECT_EQ(pixel(0, 454), 4);
  EXPECT_EQ(pixel(1, 455), 4);
  // Far beyond the int16 range: nothing, and no wrapping onto the screen.
  cleardevice();
  disegnaPunto(1e30f, 1e30f, 4);
  disegnaPunto(-1e30f, -1e30f, 4);
  for (auto v : copia()) ASSERT_EQ(v, 0);
}

TEST_F(Primitive, EtichettaCinquePixelADestraESottoIlMarcatore) {
  disegnaPuntoELabel(0, 0, "PEq", 3);
  const auto disegnato = copia();
  // The same picture made directly: marker, then the text at (147, 455).
  cleardevice();
  for (auto [x, y] : {std::pair{141, 449}, {143, 449}, {142, 450}, {141, 451}, {143, 451}})
    putpixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 3);
  setcolor(3);
  outtextxy(147, 455, "PEq");
  EXPECT_EQ(disegnato, copia());
  // The text is really there, inside its three 8 x 8 cells.
  int nelTesto = 0, fuori = 0;
  for (int y = 0; y < ALTEZZA; ++y)
    for (int x = 0; x < LARGHEZZA; ++x) {
      if (disegnato[static_cast<std::size_t>(y * LARGHEZZA + x)] == 0) continue;
      const bool cella = x >= 147 && x < 147 + 3 * 8 && y >= 455 && y < 455 + 8;
      (cella ? nelTesto : fuori) += 1;
    }
  EXPECT_GT(nelTesto, 0);
  EXPECT_EQ(fuori, 5);
}

TEST_F(Primitive, EtichettaPressoIlLimiteInt16NonRientraNelloSchermo) {
  disegnaPuntoELabel(1e30f, -1e30f, "Pm", 3);
  for (auto v : copia()) ASSERT_EQ(v, 0);
}

TEST_F(Primitive, RettaNelCampoInt16ELaLineaTraGliEstremiTroncati) {
  // y = 30·x: from (-1, -30) to (4, 120) → (25, 454 − (−29)·429/111)
  // = (25, 566.08) and (614, 454 − 121·429/111) = (614, −13.65).
  disegnaRetta(30, 0, 1);
  const auto disegnato = copia();
  cleardevice();
  setcolor(1);
  line(25, 566, 614, -13);
  EXPECT_EQ(disegnato, copia());
}

// An ideal line through two mapped points, in screen coordinates.
struct Ideale {
  long double x0, y0, x1, y1;
  long double distanza(int x, int y) const {
    const long double dx = x1 - x0, dy = y1 - y0;
    return std::fabs(dy * (x - x0) - dx * (y - y0)) / std::hypot(dx, dy);
  }
};

struct CasoRipido {
  const char* nome;
  float a, b;
};

const CasoRipido CASI_RIPIDI[] = {
    {"EntrambiGliEstremiOltre", 1e6f, 0},     // y from -1e6 to 4e6
    {"UnEstremoOltre", 3000.0f, 0},           // y0 fits, y1 does not
    {"QuasiVerticaleAlCentro", 2e7f, -4e7f},  // crosses y = 0 at x = 2
    {"DiscendenteOltre", -5e5f, 1000.0f},
};

void PrintTo(const CasoRipido& c, std::ostream* os) { *os << c.nome; }

class RettaRipida : public Schermo, public ::testing::WithParamInterface<CasoRipido> {};

TEST_P(RettaRipida, LaParteVisibileStaDoveLaMetteLaMappa) {
  const auto& c = GetParam();
  disegnaRetta(c.a, c.b, 1);
  const float y0 = static_cast<float>(static_cast<long double>(c.a) * -1 + c.b);
  const float y1 = static_cast<float>(static_cast<long double>(c.a) * 4 + c.b);
  // The mapping of the worked example, written out.
  auto mx = [](long double x) { return (x + 1) * 589 / 5 + 25; };
  auto my = [](long double y) { return 454 - (y + 1) * 429 / 111; };
  const Ideale ideale{mx(-1), my(y0), mx(4), my(y1)};
  ASSERT_TRUE(std::fabs(ideale.y0) > 32768 || std::fabs(ideale.y1) > 32768);
  std::vector<bool> righe(ALTEZZA, false);
  for (int y = 0; y < ALTEZZA; ++y)
    for (int x = 0; x < LARGHEZZA; ++x) {
      if (pixel(x, y) == 0) continue;
      ASSERT_EQ(pixel(x, y), 1);
      EXPECT_LE(ideale.distanza(x, y), 1.5L) << x << "," << y;
      righe[static_cast<std::size_t>(y)] = true;
    }
  // Steep enough to cross every row it spans on the screen.
  const long double alto = std::fmin(ideale.y0, ideale.y1);
  const long double basso = std::fmax(ideale.y0, ideale.y1);
  for (int y = 0; y < ALTEZZA; ++y)
    if (y >= alto + 1 && y <= basso - 1) {
      EXPECT_TRUE(righe[static_cast<std::size_t>(y)]) << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Primitive, RettaRipida, ::testing::ValuesIn(CASI_RIPIDI),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(Primitive, RettaFuoriSchermoNonLasciaPixel) {
  disegnaRetta(0, 1e9f, 1);   // far above
  disegnaRetta(0, -1e9f, 1);  // far below
  for (auto v : copia()) ASSERT_EQ(v, 0);
}

// The brown pixels of row y (or column x) outside the origin's marker.
int marroniInRiga(int y, int xMarcatore) {
  int n = 0;
  for (int x = 0; x < LARGHEZZA; ++x)
    if (std::abs(x - xMarcatore) > 1 && pixel(x, y) == 6) ++n;
  return n;
}
int marroniInColonna(int x, int yMarcatore) {
  int n = 0;
  for (int y = 0; y < ALTEZZA; ++y)
    if (std::abs(y - yMarcatore) > 1 && pixel(x, y) == 6) ++n;
  return n;
}

TEST_F(Primitive, AssiPerLOrigine) {
  disegnaAssi();
  // x axis on row 450 from column 25 to 614, y axis on column 142 from row
  // 454 up to 25; the marker at (142, 450).
  EXPECT_EQ(marroniInRiga(450, 142), 614 - 25 + 1 - 3);
  EXPECT_EQ(marroniInColonna(142, 450), 454 - 25 + 1 - 3);
  EXPECT_EQ(pixel(25, 450), 6);
  EXPECT_EQ(pixel(614, 450), 6);
  EXPECT_EQ(pixel(24, 450), 0);
  EXPECT_EQ(pixel(615, 450), 0);
  EXPECT_EQ(pixel(142, 25), 6);
  EXPECT_EQ(pixel(142, 24), 0);
  EXPECT_EQ(pixel(142, 455), 0);
  EXPECT_EQ(pixel(141, 449), 6);
  EXPECT_EQ(pixel(143, 451), 6);
}

TEST_F(Primitive, SenzaAsseXQuandoMaxYNegativo) {
  // y = 0 maps to row 454 − 100·429/99.9 = 24.57 → 24, above the extent.
  impostaEstensione({-1, 4, -100, -0.1f});
  disegnaAssi();
  EXPECT_EQ(marroniInRiga(24, 142), 0);
  EXPECT_EQ(marroniInColonna(142, 24), 454 - 26 + 1);  // the y axis below the marker
  for (auto [x, y] : {std::pair{141, 23}, {143, 23}, {142, 24}, {141, 25}, {143, 25}})
    EXPECT_EQ(pixel(x, y), 6) << x << "," << y;
}

TEST_F(Primitive, SenzaAsseYQuandoMaxXNegativo) {
  // x = 0 maps to column 100·589/99.9 + 25 = 614.6 → 614.
  impostaEstensione({-100, -0.1f, -1, 110});
  disegnaAssi();
  EXPECT_EQ(marroniInColonna(614, 450), 0);
  EXPECT_EQ(marroniInRiga(450, 614), 614 - 25 + 1 - 2);  // the x axis
  for (auto [x, y] : {std::pair{613, 449}, {615, 449}, {614, 450}, {613, 451}, {615, 451}})
    EXPECT_EQ(pixel(x, y), 6) << x << "," << y;
}

struct CasoColore {
  const char* nome;
  std::function<void()> disegna;
  std::int16_t dopo;  // -1: as found
};

const CasoColore CASI_COLORE[] = {
    {"Punto", [] { disegnaPunto(1, 50, 4); }, -1},
    {"PuntoELabel", [] { disegnaPuntoELabel(1, 50, "Pm", 3); }, -1},
    {"Retta", [] { disegnaRetta(20, 30, 12); }, -1},
    {"RettaRipida", [] { disegnaRetta(1e6f, 0, 12); }, -1},
    {"Assi", [] { disegnaAssi(); }, -1},
    {"DatiRilevati", [] { disegnaDatiRilevati(std::span<const Punto>(PUNTI), 4); }, -1},
    {"PuntoMedio", [] { disegnaPuntoMedio(10, 320, 4); }, -1},
    {"RettaDiRegressione", [] { disegnaRettaDiRegressione(10, 320, 1.25f, 25, 4); }, -1},
    {"RettaDeiCostiFissi", [] { disegnaRettaDeiCostiFissi(10, 320, 1.25f, 25, 4); }, -1},
    {"RettaDeiRicaviTotali", [] { disegnaRettaDeiRicaviTotali(30); }, -1},
    {"PuntoDiEquilibrio", [] { disegnaPuntoDiEquilibrio(3, 90); }, -1},
    {"VoceLegenda", [] { disegnaVoceLegenda(2, 12, "Retta_di_regressione"); }, -1},
    {"Legenda", [] { disegnaLegenda(); }, 4},
};

void PrintTo(const CasoColore& c, std::ostream* os) { *os << c.nome; }

class Colore : public Schermo, public ::testing::WithParamInterface<CasoColore> {};

TEST_P(Colore, LasciatoComeTrovato) {
  for (std::int16_t prima : {7, 13}) {
    setcolor(prima);
    GetParam().disegna();
    EXPECT_EQ(getcolor(), GetParam().dopo < 0 ? prima : GetParam().dopo);
  }
}

INSTANTIATE_TEST_SUITE_P(Primitive, Colore, ::testing::ValuesIn(CASI_COLORE),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
