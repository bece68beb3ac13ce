// Placeholder until the terminal adapter lands: no terminal graphics.
#include "device/presentazione.h"

namespace pareggio {
std::unique_ptr<Presentazione> apriTerminale() { return nullptr; }
}  // namespace pareggio
