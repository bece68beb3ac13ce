// The layers and the legend on the in-memory screen, for the worked example
// (points (1, 50) … (4, 110), price 30).
#include "charts/livelli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "schermo_grafici.h"

namespace {

using namespace pareggio;
using prova_grafici::attesiMarcatore;
using prova_grafici::colonna;
using prova_grafici::copia;
using prova_grafici::pixel;
using prova_grafici::PUNTI;
using prova_grafici::Punto;
using prova_grafici::riga;
using prova_grafici::Schermo;

using Livelli = Schermo;

TEST_F(Livelli, DatiRilevatiInRossoSenzaEtichette) {
  // A marker lights five pixels, so four separate points give 20. The exact total also rules out
  // labels, which the position checks below would not notice.
  disegnaDatiRilevati(std::span<const Punto>(PUNTI), 4);
  EXPECT_EQ(std::ranges::count_if(framebuffer(), [](std::uint8_t v) { return v != 0; }), 4 * 5);
  for (const auto& p : PUNTI) attesiMarcatore(colonna(p.x), riga(p.y), 4);
}

TEST_F(Livelli, DatiRilevatiSoloIPrimiN) {
  // The count argument limits how many points are drawn: 2 of the 4 light 10 pixels.
  disegnaDatiRilevati(std::span<const Punto>(PUNTI), 2);
  int accesi = 0;
  for (auto v : copia()) accesi += v != 0;
  EXPECT_EQ(accesi, 2 * 5);
  // More than the span holds: only the span.
  cleardevice();
  disegnaDatiRilevati(std::span<const Punto>(PUNTI).first(3), 20);
  accesi = 0;
  for (auto v : copia()) accesi += v != 0;
  EXPECT_EQ(accesi, 3 * 5);
}

TEST_F(Livelli, PuntoMedioInCianoConEtichetta) {
  // The arguments are the sums and the number of points, so the marker belongs at 10/4 = 2.5 and
  // 320/4 = 80.
  disegnaPuntoMedio(10, 320, 4);
  const auto disegnato = copia();
  // The marker has to be checked before cleardevice wipes it. The reference is then drawn on an
  // empty screen, and comparing whole framebuffers also settles the label's text, place and
  // colour.
  attesiMarcatore(colonna(2.5L), riga(80), 3);
  cleardevice();
  disegnaPuntoELabel(2.5f, 80, "Pm", 3);
  EXPECT_EQ(disegnato, copia());
}

TEST_F(Livelli, PuntoDiEquilibrioInCianoConEtichetta) {
  disegnaPuntoDiEquilibrio(3, 90);
  const auto disegnato = copia();
  attesiMarcatore(colonna(3), riga(90), 3);
  cleardevice();
  disegnaPuntoELabel(3, 90, "PEq", 3);
  EXPECT_EQ(disegnato, copia());
}

// The line is derived from sums, variance and covariance: slope 25/1.25 = 20, intercept 320/4 − 20
// · 10/4 = 30.
TEST_F(Livelli, RettaDiRegressioneInRossoChiaro) {
  // y = 20·x + 30: from (25, row of 10) to (614, row of 110).
  disegnaRettaDiRegressione(10, 320, 1.25f, 25, 4);
  const auto disegnato = copia();
  cleardevice();
  setcolor(12);
  line(25, static_cast<std::int16_t>(riga(10)), 614, 25);
  EXPECT_EQ(disegnato, copia());
}

TEST_F(Livelli, CostiFissiOrizzontaliInVerde) {
  disegnaRettaDeiCostiFissi(10, 320, 1.25f, 25, 4);
  // With y running from -1 to 110, the row is 454 − 31 · 429/111 = 334.19, truncated to 334. The
  // ASSERT on the literal keeps the helper itself from drifting.
  const int r = riga(30);
  ASSERT_EQ(r, 334);
  for (int y = 0; y < ALTEZZA; ++y)
    for (int x = 0; x < LARGHEZZA; ++x)
      ASSERT_EQ(pixel(x, y), (y == r && x >= 25 && x <= 614) ? 2 : 0) << x << "," << y;
}

TEST_F(Livelli, CostiFissiERegressioneSiIncontranoSullAsseY) {
  disegnaRettaDiRegressione(10, 320, 1.25f, 25, 4);
  disegnaRettaDeiCostiFissi(10, 320, 1.25f, 25, 4);
  // At the y axis (column 142) the cost line stands on the fixed-cost row
  // or next to it, where the green line may have covered it.
  int piu = 0;
  // Either colour counts, because the green line is drawn second and may overwrite the red pixel
  // where they cross.
  for (int y = 330; y <= 338; ++y) piu += pixel(142, y) == 12 || pixel(142, y) == 2;
  EXPECT_GE(piu, 1);
  for (int y = 0; y < ALTEZZA; ++y)
    if (y < 333 || y > 335) {
      // Light red in this column is allowed only on rows 333 to 335, one either side of the
      // fixed-cost row 334.
      EXPECT_NE(pixel(142, y), 12) << y;
    }
}

TEST_F(Livelli, RicaviConPrezzoZeroSullAsseX) {
  disegnaRettaDeiRicaviTotali(0);
  // At price 0 revenue is 0 everywhere, and y = 0 falls on 454 − 429/111 = 450.14, hence row 450.
  // The line covers columns 25 to 614 inclusive and nothing beyond.
  for (int x = 0; x < LARGHEZZA; ++x) EXPECT_EQ(pixel(x, 450), (x >= 25 && x <= 614) ? 1 : 0) << x;
  cleardevice();
  disegnaRettaDeiRicaviTotali(30);  // through the origin, up to the truncation
  // x = 0 maps to 142.8 and is cut to column 142. The line climbs about one row per column (116
  // rows in 117.8 columns), so the truncation can move it one row up or down.
  EXPECT_TRUE(pixel(142, 449) == 1 || pixel(142, 450) == 1 || pixel(142, 451) == 1);
}

// One legend entry: its colour, its text, the top row of the text and the row of the sample line,
// which runs four rows lower, halfway down the 8-pixel cell.
struct Voce {
  std::int16_t colore;
  const char* testo;
  int rigaTesto, rigaLinea;
};

constexpr std::array<Voce, 5> VOCI{{
    {1, "Retta_dei_ricavi", 20, 24},
    {2, "Retta_dei_costi", 38, 42},
    {12, "Retta_di_regressione", 56, 60},
    {4, "Dati_rilevati", 74, 78},
    {3, "Punto_medio", 92, 96},
}};

// Tells whether a pixel lies in the 8 by 8 cells of a text whose top left corner is (x0, y0),
// right and bottom edges excluded. "Legenda:" at (2, 2) takes columns 2 to 65 and rows 2 to 9.
bool inTesto(int x, int y, int x0, int y0, const char* t) {
  return x >= x0 && x < x0 + 8 * static_cast<int>(std::string(t).size()) && y >= y0 && y < y0 + 8;
}

TEST_F(Livelli, LegendaCornicePosizioniEColori) {
  disegnaLegenda();
  // The current colour left behind is checked as well: it must be the frame's 4, not the 3 of the
  // last entry in VOCI.
  EXPECT_EQ(getcolor(), 4);
  for (int x = 0; x <= 200; ++x) {
    EXPECT_EQ(pixel(x, 0), 4) << x;
    EXPECT_EQ(pixel(x, 110), 4) << x;
  }
  for (int y = 0; y <= 110; ++y) {
    EXPECT_EQ(pixel(0, y), 4) << y;
    EXPECT_EQ(pixel(200, y), 4) << y;
  }
  for (const auto& v : VOCI) {
    for (int x = 2; x <= 19; ++x) EXPECT_EQ(pixel(x, v.rigaLinea), v.colore) << v.testo;
    EXPECT_EQ(pixel(1, v.rigaLinea), 0) << v.testo;
    EXPECT_EQ(pixel(20, v.rigaLinea), 0) << v.testo;
  }
  // Every other pixel belongs to a text, in its colour, inside its cells;
  // every text shows.
  std::array<int, 6> perTesto{};
  for (int y = 0; y < ALTEZZA; ++y)
    for (int x = 0; x < LARGHEZZA; ++x) {
      const auto c = pixel(x, y);
      if (c == 0) continue;
      if (x == 0 || y == 0 || x == 200 || y == 110) continue;
      bool trovato = false;
      for (std::size_t i = 0; i < VOCI.size(); ++i) {
        const auto& v = VOCI[i];
        // Sample pixels only need to be recognised here, since their colour was checked above.
        // They end at column 19 and the texts start at 24, so no pixel counts as both.
        if (y == v.rigaLinea && x >= 2 && x <= 19) trovato = true;
        if (inTesto(x, y, 24, v.rigaTesto, v.testo)) {
          EXPECT_EQ(c, v.colore) << x << "," << y;
          ++perTesto[i];
          trovato = true;
        }
      }
      if (inTesto(x, y, 2, 2, "Legenda:")) {
        EXPECT_EQ(c, 4) << x << "," << y;
        // Slots 0 to 4 follow the order of VOCI, and the last one is the heading's.
        ++perTesto[5];
        trovato = true;
      }
      EXPECT_TRUE(trovato) << "stray pixel at " << x << "," << y;
    }
  // Without this a text that was never drawn would pass, because empty cells leave no stray pixel
  // to report.
  for (int n : perTesto) EXPECT_GT(n, 0);
}

// Complements the previous test: redrawing the legend from primitives fixes the shape of the
// letters too, which the cell check leaves open.
TEST_F(Livelli, LegendaComeComposta) {
  disegnaLegenda();
  const auto disegnato = copia();
  cleardevice();
  setcolor(4);
  rectangle(0, 0, 200, 110);
  outtextxy(2, 2, "Legenda:");
  for (const auto& v : VOCI) {
    setcolor(v.colore);
    line(2, static_cast<std::int16_t>(v.rigaLinea), 19, static_cast<std::int16_t>(v.rigaLinea));
    outtextxy(24, static_cast<std::int16_t>(v.rigaTesto), v.testo);
  }
  EXPECT_EQ(disegnato, copia());
}

}  // namespace
