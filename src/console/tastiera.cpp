#include "console/tastiera.h"

#include "console/tty.h"

namespace pareggio {

void leggiTasto() {
  tty::ModoCrudo crudo;
  if (!crudo.attivo()) return;  // no keyboard to wait for
  // One read takes a whole key, so the escape sequence of an arrow or a
  // function key does not satisfy the next waits too.
  char tasto[32];
  tty::leggi(tasto, sizeof tasto, -1);
}

}  // namespace pareggio
