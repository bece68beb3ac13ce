// The two charts as the chart phase draws them, on the in-memory screen:
// the legend the same on both, the second without the first's layers, and
// a fault in the mapping ending the run.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "charts/livelli.h"
#include "esempio.h"
#include "flow/fasi.h"
#include "schermo_grafici.h"

namespace {

using namespace pareggio;
using namespace prova_grafici;

using Grafici = Schermo;

TEST_F(Grafici, LegendaIdenticaSuiDueGrafici) {
  disegnaLegenda();
  const auto legenda = copia();
  const StatoRun s = esempio::stato();
  disegnaPrimoGrafico(s);
  const auto primo = copia();
  disegnaSecondoGrafico(s);
  const auto secondo = copia();
  EXPECT_EQ(coloreSfondo(), 15);
  for (std::size_t i = 0; i < legenda.size(); ++i) {
    if (legenda[i] == 0) continue;
    ASSERT_EQ(primo[i], legenda[i]) << i % LARGHEZZA << "," << i / LARGHEZZA;
    ASSERT_EQ(secondo[i], legenda[i]) << i % LARGHEZZA << "," << i / LARGHEZZA;
  }
}

TEST_F(Grafici, IlSecondoGraficoNonMostraDatiNeCostiFissiNePuntoMedio) {
  const StatoRun s = esempio::stato();
  disegnaSecondoGrafico(s);
  for (std::int16_t assente : {4, 2}) {
    int n = 0;
    for (int y = 111; y < ALTEZZA; ++y)  // below the legend
      for (int x = 0; x < LARGHEZZA; ++x) n += pixel(x, y) == assente;
    EXPECT_EQ(n, 0) << "colour " << assente;
  }
  attesiMarcatore(colonna(3), riga(90), 3);
  EXPECT_NE(pixel(colonna(2.5L), riga(80)), 3);
}

using GraficiMorte = Grafici;

TEST_F(GraficiMorte, EstensioneDiAltezzaNullaTerminaIlGraficoColGuasto) {
  // Points (1, -1), (2, -1) with price 1: every y, the break-even point's
  // included, is -1.
  StatoRun s;
  s.dati = {{1, -1}, {2, -1}};
  s.numDati = 2;
  s.mediax = 3;
  s.mediay = -2;
  s.mediaqx = 5;
  s.prodxy = -3;
  s.varx = 0.25f;
  s.covarxy = 0;
  s.prezzo = 1;
  s.xEq = -1;
  s.yEq = -1;
  prova_grafici::impostaEstensione({-1, 2, -1, -1});
  EXPECT_EXIT(disegnaPrimoGrafico(s), ::testing::ExitedWithCode(1),
              "Floating point error: Domain\\.\n");
}

}  // namespace
