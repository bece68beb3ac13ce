// The drawing primitives. Each leaves the current colour as it found it.
#pragma once

#include <cstdint>

#include "device/presentation/colori.h"

namespace pareggio {

// The axes and the origin mark.
inline constexpr std::int16_t COLORE_ASSI = MARRONE;

// A 3 x 3 diagonal cross at a world point.
void disegnaPunto(float a, float b, std::int16_t color);
// How far right of and below a marker's centre its label starts.
inline constexpr int SCOSTAMENTO_ETICHETTA = 5;

// The cross with a label SCOSTAMENTO_ETICHETTA pixels right of and below
// its centre.
void disegnaPuntoELabel(float a, float b, const char* lbl, std::int16_t color);
// The line y = a·x + b from x = minX to x = maxX.
void disegnaRetta(float a, float b, std::int16_t color);
// The axes through the origin and the origin mark "O".
void disegnaAssi();

}  // namespace pareggio
