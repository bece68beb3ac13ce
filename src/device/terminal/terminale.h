// The terminal adapter: the chart drawn inside the terminal the program runs
// in, as exact pixels where the terminal can show them (sixel, kitty
// graphics) and as coloured symbols where it cannot. One of the device's
// adapters (device/presentation/presentazione.h).
#pragma once

#include <memory>

#include "device/presentation/presentazione.h"

namespace pareggio {

// nullptr when there is no controlling terminal.
std::unique_ptr<Presentazione> apriTerminale();

}  // namespace pareggio
