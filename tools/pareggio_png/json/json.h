// The run and its analysis as one JSON document (schema: docs/json.md).
//
// Contract: documentoJson returns the whole document as UTF-8 text ending
// in a newline; it never fails for any state. JSON has no NaN or infinity:
// a value that is missing or not finite is written as null, and the object
// "nulli" maps its JSON Pointer (RFC 6901) to the reason. Each float32 the
// run stores is written as the shortest decimal that reads back, as a
// double, exactly as that float widened: parsing it as a double (or as a
// float) gives the stored value, and printing it as the report does gives
// the report's digits.
#pragma once

#include <string>

#include "analisi/analisi.h"
#include "analisi/cvu.h"
#include "flow/pareggio.h"

namespace pareggio {

// The schema's version, the document's first field; raised whenever a field
// changes meaning or is removed.
inline constexpr int VERSIONE_SCHEMA = 1;

// The document for the run s (its points, n, price and stored values), the
// analysis a of the same points and the cost-volume-profit measures c.
std::string documentoJson(const StatoRun& s, const Analisi& a, const AnalisiCvu& c);

}  // namespace pareggio
