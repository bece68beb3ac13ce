// The chart layers and the legend, each in its fixed colour.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <utility>

#include "charts/primitive.h"

namespace pareggio {

// The observed points are records with float fields x and y (the driver's
// punto); the charts take any such record so they need not know the driver.
template <class P>
concept PuntoDelPiano = requires(const P& p) {
  { p.x } -> std::convertible_to<float>;
  { p.y } -> std::convertible_to<float>;
};

// The first n points of p (n is clamped to the span), red, no labels.
template <PuntoDelPiano P>
void disegnaDatiRilevati(std::span<const P> p, std::int16_t n) {
  for (std::size_t i = 0; i < p.size() && std::cmp_less(i, n); ++i)
    disegnaPunto(p[i].x, p[i].y, 4);
}
// mediaX and mediaY are the sums Σx and Σy.
void disegnaPuntoMedio(float mediaX, float mediaY, std::int16_t n);
void disegnaRettaDiRegressione(float mediaX, float mediaY, float varX,
                               float covarXY, std::int16_t n);
void disegnaRettaDeiCostiFissi(float mediaX, float mediaY, float varX,
                               float covarXY, std::int16_t n);
void disegnaRettaDeiRicaviTotali(float prezzo);
void disegnaPuntoDiEquilibrio(float x, float y);
void disegnaVoceLegenda(std::int16_t idx, std::int16_t color, const char* label);
// Leaves the current colour at 4 (red).
void disegnaLegenda();

}  // namespace pareggio
