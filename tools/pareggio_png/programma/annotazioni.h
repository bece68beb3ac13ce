// What --banda and --prezzi add to the charts, from the analysis of the run.
#pragma once

#include <span>

#include "analisi/analisi.h"
#include "charts/incertezza.h"

namespace pareggio {

// Over the chart the device holds (1 or 2), after its layers: the bands of
// the cost line (on chart 1 the prediction band too), the observed x range,
// on chart 2 the break-even interval and each scenario price's revenue
// line. With banda false only the scenario lines (chart 2). Returns what
// was drawn, for the legend.
VociIncertezza disegnaAnnotazioni(int grafico, const Analisi& a, bool banda,
                                  std::span<const double> prezzi);

// Last, over everything else: the chart's legend again, then the legend of
// what was added.
void disegnaLegende(const VociIncertezza& voci);

}  // namespace pareggio
