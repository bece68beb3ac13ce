// A page has no signals: nothing can end the run from outside but closing
// the page, which takes the program with it. The waits of the program are
// the page's (poll, in web/libreria_pagina.js).
#include "console/segnali.h"

namespace pareggio {

void installaSegnali() {}
void allaFineDelSegnale(void (*)() noexcept) noexcept {}

// A page is never resized under the program: its canvas keeps its size.
AvvisoRidimensione::AvvisoRidimensione() noexcept {
  installato_ = false;
  prima_ = {};
}
AvvisoRidimensione::~AvvisoRidimensione() {}
void AvvisoRidimensione::svuota() noexcept {}

SegnaliTrattenuti::SegnaliTrattenuti() noexcept { sigemptyset(&prima_); }
SegnaliTrattenuti::~SegnaliTrattenuti() {}

}  // namespace pareggio
