// What --scala, --banda and --prezzi add to the charts, from the analysis
// of the run.
#pragma once

#include <span>

#include "analisi/analisi.h"
#include "charts/incertezza.h"
#include "flow/aggiunte.h"
#include "flow/pareggio.h"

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

// Chart 1 or 2 as the options ask, into the open device: the original's
// layers (chart 2's break-even point with its coordinates when the scale is
// asked for), then what --banda and --prezzi add, the scale, and the
// legends last. analisi is the run's, at the options' level.
void disegnaGrafico(int quale, const StatoRun& s, const Aggiunte& aggiunte, const Analisi& analisi);

}  // namespace pareggio
