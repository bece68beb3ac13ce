// The in-memory adapter: nothing is shown, and a key is always at hand. It
// serves pareggio-png, the benchmarks and the tests.
#pragma once

#include <memory>

#include "device/presentation/presentazione.h"

namespace pareggio {

std::unique_ptr<Presentazione> apriMemoria();

}  // namespace pareggio
