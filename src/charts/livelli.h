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

// The legend's frame, from the screen's top-left corner (0, 0) to this
// corner; every entry lies inside it.
inline constexpr std::int16_t LEGENDA_DESTRA = 200;
inline constexpr std::int16_t LEGENDA_BASSO = 110;

// A box of the picture that texts written later keep clear of, borders
// included.
struct Ingombro {
  int sinistra, alto, destra, basso;
};
inline constexpr Ingombro LEGENDA{0, 0, LEGENDA_DESTRA, LEGENDA_BASSO};

// The break-even point and its label.
inline constexpr std::int16_t COLORE_PAREGGIO = CIANO;

// The first n points of p (n is clamped to the span), red, no labels.
template <PuntoDelPiano P>
void disegnaDatiRilevati(std::span<const P> p, std::int16_t n) {
  for (std::size_t i = 0; i < p.size() && std::cmp_less(i, n); ++i)
    disegnaPunto(p[i].x, p[i].y, ROSSO);
}
// mediaX and mediaY are the sums Σx and Σy.
void disegnaPuntoMedio(float mediaX, float mediaY, std::int16_t n);
void disegnaRettaDiRegressione(float mediaX, float mediaY, float varX, float covarXY,
                               std::int16_t n);
void disegnaRettaDeiCostiFissi(float mediaX, float mediaY, float varX, float covarXY,
                               std::int16_t n);
void disegnaRettaDeiRicaviTotali(float prezzo);
void disegnaPuntoDiEquilibrio(float x, float y);
// The break-even point's marker alone, for a picture that writes its label
// elsewhere (the scale's "PEq (x, y)").
void disegnaMarcaDiEquilibrio(float x, float y);
void disegnaVoceLegenda(std::int16_t idx, std::int16_t color, const char* label);
// Leaves the current colour at ROSSO.
void disegnaLegenda();

}  // namespace pareggio
