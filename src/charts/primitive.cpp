/*
 * Turns world points and lines into device calls: coordinates are mapped first, then checked
 * against the int16 range, then drawn. Points and labels are truncated at once and lose whatever
 * an offset pushes out of range. Lines stay in extended precision until it is known whether they
 * fit, and are clipped near the screen when they do not.
 */
#include "charts/primitive.h"

#include <array>
#include <utility>

#include "charts/intero.h"
#include "charts/mappa.h"
#include "charts/ritaglio.h"
#include "device/core/grafica.h"
#include "stats/estremi.h"
#include "stats/guasto.h"

namespace pareggio {

namespace {

// How far past the screen a clipped line may still reach, so that the
// device, not the clipper, decides its last pixels.
constexpr Esteso SPORGENZA = 4;

void puntoSpostato(std::int16_t x, std::int16_t y, int dx, int dy, std::int16_t colore) {
  // Each pixel of the cross is dropped on its own: from a saturated x of 32767, dx = 1 gives
  // nothing instead of wrapping round to the far left.
  const auto px = spostaInt16(x, dx);
  const auto py = spostaInt16(y, dy);
  if (px && py) putpixel(*px, *py, colore);
}

void segnaCroce(std::int16_t x, std::int16_t y, std::int16_t colore) {
  constexpr std::array<std::pair<int, int>, 5> croce{{{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}}};
  for (auto [dx, dy] : croce) puntoSpostato(x, y, dx, dy, colore);
}

// A line whose mapped end points lie beyond the int16 range: only the part
// near the screen becomes pixels.
void lineaRitagliata(Esteso x0, Esteso y0, Esteso x1, Esteso y1) {
  const Riquadro schermo{-SPORGENZA, -SPORGENZA, scrW + SPORGENZA, scrH + SPORGENZA};
  const auto parte = ritaglia({{x0, y0}, {x1, y1}}, schermo);
  // Nothing is drawn when the line misses the enlarged screen or when a mapped coordinate is not
  // finite.
  if (!parte) return;
  line(troncaInt16(parte->a.x), troncaInt16(parte->a.y), troncaInt16(parte->b.x),
       troncaInt16(parte->b.y));
}

}  // namespace

void disegnaPunto(float a, float b, std::int16_t color) {
  const std::int16_t x = xToScreen(a);
  const std::int16_t y = yToScreen(b);
  const std::int16_t salvato = getcolor();
  setcolor(color);
  segnaCroce(x, y, color);
  setcolor(salvato);
}

void disegnaPuntoELabel(float a, float b, const char* lbl, std::int16_t color) {
  const std::int16_t x = xToScreen(a);
  const std::int16_t y = yToScreen(b);
  const std::int16_t salvato = getcolor();
  disegnaPunto(a, b, color);
  // Needed after the cross, since disegnaPunto has put the caller's colour back and outtextxy
  // takes no colour of its own.
  setcolor(color);
  // A label that would start past the int16 range starts past every screen.
  const auto lx = spostaInt16(x, SCOSTAMENTO_ETICHETTA);
  const auto ly = spostaInt16(y, SCOSTAMENTO_ETICHETTA);
  if (lx && ly) outtextxy(*lx, *ly, lbl);
  setcolor(salvato);
}

void disegnaRetta(float a, float b, std::int16_t color) {
  // The ends are taken at minX and maxX themselves, not at the extent widened to -1: with a = 2, b
  // = 5 and x from 0 to 10 the line runs from (0, 5) to (10, 25).
  const float y0 = memorizza(static_cast<Esteso>(a) * minX + b);
  const float y1 = memorizza(static_cast<Esteso>(a) * maxX + b);
  // Kept untruncated, because an end saturated at the int16 limit would tilt the line.
  const Esteso y0Scr = yMappato(y0);
  const Esteso y1Scr = yMappato(y1);
  const Esteso x0Scr = xMappato(minX);
  const Esteso x1Scr = xMappato(maxX);
  const std::int16_t salvato = getcolor();
  setcolor(color);
  // All four must fit for the device to get the ends as they are; a NaN fails the test too and
  // ends in the clipper, which draws nothing.
  if (entraInt16(x0Scr) && entraInt16(y0Scr) && entraInt16(x1Scr) && entraInt16(y1Scr))
    line(troncaInt16(x0Scr), troncaInt16(y0Scr), troncaInt16(x1Scr), troncaInt16(y1Scr));
  else lineaRitagliata(x0Scr, y0Scr, x1Scr, y1Scr);
  setcolor(salvato);
}

void disegnaAssi() {
  const std::int16_t salvato = getcolor();
  setcolor(COLORE_ASSI);
  // An axis appears only when zero lies within the other coordinate's range. impaginaScala repeats
  // both tests to decide where the ticks stand, so they must change together.
  if (minY <= 0 && 0 <= maxY) {
    const std::int16_t x0 = xToScreen(minX);
    const std::int16_t y0 = yToScreen(0);
    const std::int16_t x1 = xToScreen(maxX);
    const std::int16_t y1 = yToScreen(0);
    line(x0, y0, x1, y1);
  }
  if (minX <= 0 && 0 <= maxX) {
    const std::int16_t x0 = xToScreen(0);
    const std::int16_t y0 = yToScreen(minY);
    const std::int16_t x1 = xToScreen(0);
    const std::int16_t y1 = yToScreen(maxY);
    line(x0, y0, x1, y1);
  }
  // Drawn whichever axes were, at the mapped origin.
  disegnaPuntoELabel(0, 0, "O", COLORE_ASSI);
  setcolor(salvato);
}

}  // namespace pareggio
