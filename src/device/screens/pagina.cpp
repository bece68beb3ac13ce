// The page: its canvas takes the window's place.
#include "device/canvas/tela.h"
#include "device/presentation/schermi.h"

namespace pareggio {

constinit const Schermi SCHERMI{apriTela, nullptr};

}  // namespace pareggio
