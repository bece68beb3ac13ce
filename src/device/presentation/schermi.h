// The adapters that show the screen to a person, as a program carries
// them: the device core tries them when it opens for DETECT, FINESTRA or
// TERMINALE. A program that only draws into memory (pareggio-png) carries
// none: it then holds no window or terminal code and can load no library
// at run time.
//
// Contract: SCHERMI is defined once in every program that opens the
// device, by the one library of device/screens the program links:
// pareggio_schermi (the window and the terminal) or
// pareggio_nessuno_schermo (neither). An opener it lacks is nullptr.
#pragma once

#include <memory>

#include "device/presentation/presentazione.h"

namespace pareggio {

struct Schermi {
  std::unique_ptr<Presentazione> (*finestra)();
  std::unique_ptr<Presentazione> (*terminale)();
};

extern const Schermi SCHERMI;

}  // namespace pareggio
