/*
 * Draws each chart layer by reducing its figures to one point or one straight line, which the
 * primitives then map to pixels. The means are formed here, from sums divided by n at the time of
 * drawing. The legend works apart from this, in fixed screen pixels and straight on the device.
 */
#include "charts/livelli.h"

#include <array>

#include "charts/intero.h"
#include "device/core/grafica.h"
#include "stats/guasto.h"
#include "stats/regressione.h"

namespace pareggio {

void disegnaPuntoMedio(float mediaX, float mediaY, std::int16_t n) {
  // Sums of 30 and 75 with n = 3 put the cross at (10, 25).
  const float x = memorizza(dividi(mediaX, n));
  const float y = memorizza(dividi(mediaY, n));
  disegnaPuntoELabel(x, y, "Pm", CIANO);
}

void disegnaRettaDiRegressione(float mediaX, float mediaY, float varX, float covarXY,
                               std::int16_t n) {
  // Unlike the report and the fixed-cost line, the intercept is formed from
  // the slope as stored.
  const float a = memorizza(pendenza(varX, covarXY));
  // Mean y less slope times mean x, so the line passes through the mean point up to rounding:
  // means 10 and 25 with slope 2 give 5.
  const float b = memorizza(dividi(mediaY, n) - dividi(static_cast<Esteso>(a) * mediaX, n));
  disegnaRetta(a, b, ROSSO_CHIARO);
}

void disegnaRettaDeiCostiFissi(float mediaX, float mediaY, float varX, float covarXY,
                               std::int16_t n) {
  const float b = memorizza(intercetta(mediaX, mediaY, varX, covarXY, n));
  disegnaRetta(0, b, VERDE);
}

void disegnaRettaDeiRicaviTotali(float prezzo) { disegnaRetta(prezzo, 0, BLU); }

void disegnaPuntoDiEquilibrio(float x, float y) {
  disegnaPuntoELabel(x, y, "PEq", COLORE_PAREGGIO);
}

void disegnaMarcaDiEquilibrio(float x, float y) { disegnaPunto(x, y, COLORE_PAREGGIO); }

void disegnaVoceLegenda(std::int16_t idx, std::int16_t color, const char* label) {
  constexpr int vSpace = 18;
  // The + 1 leaves the top row to the title: entry 0 has its text at 20 and its line at 24, entry
  // 4 at 92 and 96, still above the frame's bottom at 110.
  const int yText = (idx + 1) * vSpace + 2;
  const int yLine = yText + 4;
  const std::int16_t salvato = getcolor();
  setcolor(color);
  // An entry far down the list lies below every screen.
  if (std::in_range<std::int16_t>(yLine)) {
    line(2, static_cast<std::int16_t>(yLine), 19, static_cast<std::int16_t>(yLine));
    outtextxy(24, static_cast<std::int16_t>(yText), label);
  }
  setcolor(salvato);
}

void disegnaLegenda() {
  struct Voce {
    std::int16_t colore;
    const char* testo;
  };
  static constexpr std::array<Voce, 5> voci{{
      {BLU, "Retta_dei_ricavi"},
      {VERDE, "Retta_dei_costi"},
      {ROSSO_CHIARO, "Retta_di_regressione"},
      {ROSSO, "Dati_rilevati"},
      {CIANO, "Punto_medio"},
  }};
  // Not saved first: each entry puts back the colour it finds, so this one is still current at the
  // end.
  setcolor(ROSSO);
  rectangle(0, 0, LEGENDA_DESTRA, LEGENDA_BASSO);
  outtextxy(2, 2, "Legenda:");
  for (std::size_t i = 0; i < voci.size(); ++i)
    disegnaVoceLegenda(static_cast<std::int16_t>(i), voci[i].colore, voci[i].testo);
}

}  // namespace pareggio
