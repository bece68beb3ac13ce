// A page has no signals: nothing can end the run from outside but closing
// the page, which takes the program with it. What is left of the console's
// signal handling is its wait, which waits for the page's input.
#include "console/segnali.h"

#include <unistd.h>

#include "console/pagina/pagina.h"

namespace pareggio {

void installaSegnali() {}
void armaSegnali() noexcept {}
void lasciaPassareSegnali() noexcept {}
void allaFineDelSegnale(void (*)() noexcept) noexcept {}

int attendiConSegnali(pollfd* attese, nfds_t quante, int ms) noexcept {
  const int pronte = ::poll(attese, quante, 0);
  if (pronte != 0 || ms == 0) return pronte;
  // Only standard input can be waited for on the page; the page's output
  // always has room.
  for (nfds_t i = 0; i < quante; ++i)
    if (attese[i].fd == STDIN_FILENO && (attese[i].events & POLLIN)) {
      pareggio_ingresso_attendi();
      return ::poll(attese, quante, 0);
    }
  return 0;
}

// A page is never resized under the program: its canvas keeps its size.
AvvisoRidimensione::AvvisoRidimensione() noexcept { installato_ = false; prima_ = {}; }
AvvisoRidimensione::~AvvisoRidimensione() {}
void AvvisoRidimensione::svuota() noexcept {}

SegnaliTrattenuti::SegnaliTrattenuti() noexcept { sigemptyset(&prima_); }
SegnaliTrattenuti::~SegnaliTrattenuti() {}

}  // namespace pareggio
