// The window, or else the terminal: what the program people run shows its
// charts with.
#include "device/presentation/schermi.h"
#include "device/terminal/terminale.h"
#include "device/window/finestra.h"

namespace pareggio {

constinit const Schermi SCHERMI{apriFinestra, apriTerminale};

}  // namespace pareggio
