/*
 * Chooses the key source afresh on each call, by whether graphics is open.
 */
#include "flow/tasto.h"

#include "console/tastiera.h"
#include "device/core/grafica.h"

namespace pareggio {

void getch() {
  if (graficaAperta()) {
    attendiTastoGrafico();
    return;
  }
  leggiTasto();
}

}  // namespace pareggio
