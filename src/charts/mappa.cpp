/*
 * Maps the plot extent linearly onto the screen inside the margin, and columns back to world x.
 * Everything reads the shared extent and screen size at the time of the call, so both must be set
 * before anything is mapped.
 */
#include "charts/mappa.h"

#include <cmath>
#include <limits>

#include "charts/intero.h"
#include "stats/estremi.h"
#include "stats/guasto.h"

namespace pareggio {

std::int16_t scrW = 0;
std::int16_t scrH = 0;

Esteso xMappato(Esteso x) noexcept {
  // The extent always reaches one unit left of the origin.
  const float xMin = minX > -1.0f ? -1.0f : minX;
  const Esteso larghezza = scrW - Esteso{2 * MARGINE};
  // With scrW = 639, minX = 0 and maxX = 9, x = -1 lands on 25, x = 9 on 614 and x = 0 on 83.9.
  return dividi((x - xMin) * larghezza, static_cast<Esteso>(maxX) - xMin) + MARGINE;
}

Esteso yMappato(Esteso y) noexcept {
  const float yMin = minY > -1.0f ? -1.0f : minY;
  const Esteso altezza = scrH - Esteso{2 * MARGINE};
  const int basso = scrH - MARGINE;
  // Rows grow downward, so the lowest y lies at the bottom margin and the offset is subtracted.
  return basso - dividi((y - yMin) * altezza, static_cast<Esteso>(maxY) - yMin);
}

std::int16_t xToScreen(float x) noexcept { return troncaInt16(xMappato(x)); }
std::int16_t yToScreen(float y) noexcept { return troncaInt16(yMappato(y)); }

double xDallaColonna(int colonna) noexcept {
  const double xMin = minX > -1.0f ? -1.0 : static_cast<double>(minX);
  return xMin + (colonna - MARGINE) * (static_cast<double>(maxX) - xMin) / (scrW - 2.0 * MARGINE);
}

}  // namespace pareggio
