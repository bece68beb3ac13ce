// Running sums, variance and covariance, the least-squares cost line and the
// break-even point. Every formula is evaluated in the extended format (Esteso) and rounded to
// float only where a result is stored.
#pragma once

#include <cstdint>

#include "stats/esteso.h"

namespace pareggio {

// Adds one point to the four running sums Σx, Σy, Σx·x, Σx·y.
void accumulaSomme(float& mediax, float& mediay, float& mediaqx, float& prodxy, float x,
                   float y) noexcept;

// Population variance of x and covariance of x and y from the sums.
void CalcolaVarianze(float& varx, float& covarxy, float mediax, float mediay, float mediaqx,
                     float prodxy, std::int16_t n) noexcept;

// Slope a = covarxy / varx, unrounded.
Esteso pendenza(float varx, float covarxy) noexcept;

// Intercept b = Σy/n − (a·Σx)/n with the unrounded slope: the fixed costs.
Esteso intercetta(float mediax, float mediay, float varx, float covarxy, std::int16_t n) noexcept;

// The break-even point, where the revenue line y = prezzo·x meets the cost
// line. mediaX and mediaY are the sums Σx and Σy.
void CalcolaPuntoDiEquilibrio(float* x, float* y, float mediaX, float mediaY, float varX,
                              float covarXY, std::int16_t n, float prezzo) noexcept;

}  // namespace pareggio
