// The band of the cost line on chart 2 meets the revenue line where
// Fieller's interval ends: both are where the revenue line lies on the
// band's edge, (b − θd)² = t²·var(b − θd). Checked on the pixels drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analisi/analisi.h"
#include "charts/incertezza.h"
#include "charts/livelli.h"
#include "charts/mappa.h"
#include "device/core/grafica.h"
#include "flow/fasi.h"
#include "stats/estremi.h"

namespace {

using namespace pareggio;

struct Caso {
  const char* nome;
  std::vector<punto> punti;
  std::int16_t prezzo;
  double livello;
};

std::uint8_t pixel(int x, int y) {
  return framebuffer()[static_cast<std::size_t>(y) * LARGHEZZA + static_cast<std::size_t>(x)];
}

// The rows of column x that hold colour c.
std::vector<int> righe(int x, std::uint8_t c) {
  std::vector<int> r;
  for (int y = 0; y < ALTEZZA; ++y)
    if (pixel(x, y) == c) r.push_back(y);
  return r;
}

class BandaEIntervallo : public ::testing::TestWithParam<Caso> {
 protected:
  static void SetUpTestSuite() {
    StatoRun s;
    s.gdriver = MEMORIA;
    ASSERT_TRUE(apriFaseGrafica(s, PAREGGIO_BIN_DIR));
  }
};

TEST_P(BandaEIntervallo, SiIncontranoAgliEstremi) {
  const Caso& c = GetParam();
  const Analisi a = analizza(c.punti, c.prezzo, c.livello);
  ASSERT_EQ(a.intervallo.forma, Forma::limitato);
  azzeraEstremi();
  for (const punto p : c.punti) aggiornaEstremi(p.x, p.y);
  // The interval's ends on the picture, as the break-even is.
  for (const double x : {*a.pareggio.valore, a.intervallo.inferiore, a.intervallo.superiore})
    aggiornaEstremi(static_cast<float>(x), static_cast<float>(x * c.prezzo));
  scrW = getmaxx();
  scrH = getmaxy();
  cleardevice();
  setbkcolor(15);
  const Adattamento& f = a.adattamento;
  const RettaIncerta r{f.n, f.mediaX, f.mediaY, f.pendenza, f.sxx, f.s2, f.t};
  disegnaRettaDeiRicaviTotali(c.prezzo);
  disegnaBanda(r, Banda::media);
  for (const double estremo : {a.intervallo.inferiore, a.intervallo.superiore}) {
    const int x = xToScreen(static_cast<float>(estremo));
    const int ricavo = yToScreen(static_cast<float>(c.prezzo * estremo));
    // Where the band crosses the revenue line its pixels cover the line's:
    // within a column of the end, a band pixel lies within a row of it.
    bool incontro = false;
    for (int dx = -1; dx <= 1; ++dx)
      for (const int y : righe(x + dx, COLORE_BANDA_MEDIA))
        if (y >= ricavo - 1 && y <= ricavo + 1) incontro = true;
    EXPECT_TRUE(incontro) << c.nome << ": at x = " << estremo << " (column " << x
                          << ") the revenue line is at row " << ricavo;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, BandaEIntervallo,
    ::testing::Values(
        Caso{"cinque punti", {{1, 52}, {2, 68}, {3, 91}, {4, 109}, {5, 131}}, 30, 0.95},
        Caso{"livello basso", {{1, 52}, {2, 68}, {3, 91}, {4, 109}, {5, 131}}, 30, 0.5},
        Caso{"tre punti", {{10, 300}, {20, 410}, {30, 480}}, 40, 0.95},
        Caso{"rumore ampio", {{1, 48}, {2, 73}, {3, 89}, {4, 130}, {5, 118}, {6, 160}}, 45, 0.90}),
    [](const ::testing::TestParamInfo<Caso>& i) { return "caso" + std::to_string(i.index); });

}  // namespace
