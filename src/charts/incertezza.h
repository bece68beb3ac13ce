// The uncertainty of the cost line on a chart, for pictures read in a
// report: the line's pointwise bands, the break-even interval marked on the
// x axis, the observed range of x, and the revenue lines of other prices.
// Drawn through the device's operations in the 16 colours, over a chart's
// own layers and under its legend; each leaves the current colour as it
// found it. The faithful charts carry none of it.
//
// Contract: every layer uses the chart's mapping (xToScreen, yToScreen) over
// the extent it draws the cost line on (minX to maxX); a band is the curve
// ŷ(x) ± t·s·√(c + 1/n + (x − x̄)²/Sxx) traced column by column, with c = 0
// for the mean's band (its crossings with a revenue line are the ends of
// that price's Fieller interval) and c = 1 for a new observation's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "charts/livelli.h"

namespace pareggio {

// The fitted line and what its errors are formed from, in double.
struct RettaIncerta {
  double n = 0;
  double mediaX = 0, mediaY = 0;
  double pendenza = 0;
  double sxx = 0;  // Σ(x − x̄)²
  double s2 = 0;   // residual variance
  double t = 0;    // Student's t quantile at the level
};

enum class Banda { media, previsione };

// Both edges of one band.
void disegnaBanda(const RettaIncerta& r, Banda quale);

// The value at a column of the band's lower (segno −1) or upper (+1) edge.
double bordoBanda(const RettaIncerta& r, Banda quale, double x, int segno) noexcept;

// The observed quantities [minimo, massimo] as a bar just above the x axis.
void disegnaCampoOsservato(double minimo, double massimo);

enum class FormaIntervallo { limitato, dueSemirette, rettaIntera };

// The break-even interval as a bar just below the x axis: [inferiore,
// superiore]; for two rays, from the left edge to inferiore and from
// superiore to the right edge, with an arrow at each open end; the whole
// line, the whole axis with both arrows.
void disegnaIntervalloDiPareggio(FormaIntervallo forma, double inferiore, double superiore);

// The revenue line y = prezzo·x of another price, labelled with the price
// where it leaves the chart.
void disegnaRicaviDiScenario(double prezzo);

// The legend of these layers, below the chart's own and opaque, in the box
// (0, 114)-(200, 120 + 18·entries): only the entries drawn.
struct VociIncertezza {
  bool bandaMedia = false;
  bool bandaPrevisione = false;
  bool intervallo = false;
  bool campo = false;
  bool scenari = false;
};
void disegnaLegendaIncertezza(const VociIncertezza& voci);
// The box that legend takes; none when it has no entry.
std::optional<Ingombro> ingombroLegendaIncertezza(const VociIncertezza& voci);

// The colours of these layers.
inline constexpr std::int16_t COLORE_BANDA_MEDIA = CIANO_CHIARO;
inline constexpr std::int16_t COLORE_BANDA_PREVISIONE = GRIGIO_CHIARO;
inline constexpr std::int16_t COLORE_INTERVALLO = MAGENTA;
inline constexpr std::int16_t COLORE_CAMPO = VERDE_CHIARO;
inline constexpr std::int16_t COLORE_SCENARIO = BLU_CHIARO;

}  // namespace pareggio
