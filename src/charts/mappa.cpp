#include "charts/mappa.h"

#include <cmath>
#include <limits>

#include "charts/intero.h"
#include "stats/estremi.h"
#include "stats/guasto.h"

namespace pareggio {

std::int16_t scrW = 0;
std::int16_t scrH = 0;

long double xMappato(float x) noexcept {
  // The extent always reaches one unit left of the origin.
  const float xMin = minX > -1.0f ? -1.0f : minX;
  const long double larghezza = scrW - 50.0L;
  return dividi((static_cast<long double>(x) - xMin) * larghezza,
                static_cast<long double>(maxX) - xMin) +
         25;
}

long double yMappato(float y) noexcept {
  const float yMin = minY > -1.0f ? -1.0f : minY;
  const long double altezza = scrH - 50.0L;
  const int basso = scrH - 25;
  return basso - dividi((static_cast<long double>(y) - yMin) * altezza,
                        static_cast<long double>(maxY) - yMin);
}

std::int16_t xToScreen(float x) noexcept { return troncaInt16(xMappato(x)); }
std::int16_t yToScreen(float y) noexcept { return troncaInt16(yMappato(y)); }

}  // namespace pareggio
