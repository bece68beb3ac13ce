// The cost-volume-profit measures as a short Italian section of the report,
// printed after it, before its key prompt, when --volume, --utile or
// --prezzi ask for them: in the report's two decimals, each interval at the
// level, and each quantity that lies outside the observed ones marked so.
#pragma once

#include "flow/aggiunte.h"
#include "flow/pareggio.h"

namespace pareggio {

void stampaMisure(const StatoRun& s, const Aggiunte& aggiunte);

}  // namespace pareggio
