// Placeholder until the window adapter lands: no display.
#include "device/presentazione.h"

namespace pareggio {
std::unique_ptr<Presentazione> apriFinestra() { return nullptr; }
}  // namespace pareggio
