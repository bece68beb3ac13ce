// The observed points with the fitted cost line and its bands, as a CSV
// file (RFC 4180) a spreadsheet opens.
//
// Contract: one header line, then one row per point in entry order, each
// line ending in CRLF:
//   x,y,costo_stimato,residuo,media_inferiore,media_superiore,
//   previsione_inferiore,previsione_superiore
// x and y are the stored float32 values, written as the shortest decimal
// that reads back as that float widened to double; the rest are doubles,
// written as the shortest decimal that reads back as the same double. '.'
// is the decimal point and ',' the separator, whatever the locale. A value
// that cannot be formed (no fit, n ≤ 2 for the bands) is an empty field.
// The bands are the pointwise ones of the cost line at the analysis' level:
// the mean's (confidence) and a new observation's (prediction).
#pragma once

#include <string>

#include "analisi/analisi.h"
#include "flow/pareggio.h"

namespace pareggio {

std::string documentoCsv(const StatoRun& s, const Analisi& a);

}  // namespace pareggio
