// The page's terminal: standard input and output are the page's, the key
// mode is its line discipline switched off. There is nothing to give back
// at the end: the page shows the run's end itself.
#include "console/tty.h"

#include <string>

#include "console/pagina/pagina.h"

namespace pareggio::tty {

namespace {

Svuotamento svuotamento = nullptr;

}  // namespace

// The page has no terminal device.
int descrittore() noexcept { return -1; }

ModoCrudo::ModoCrudo() noexcept : attivo_(true) { pareggio_modo_crudo(1); }

ModoCrudo::~ModoCrudo() { pareggio_modo_crudo(0); }

// The page's keys never time out: a run waits for its user.
long leggi(char* buf, std::size_t n, int /*timeoutMs*/) noexcept {
  return pareggio_tasto_leggi(buf, static_cast<int>(n));
}

bool scrivi(std::string_view dati) noexcept {
  pareggio_terminale_scrivi(dati.data(), static_cast<int>(dati.size()));
  return true;
}

void impostaSequenzaUscita(std::string_view) noexcept {}
void impostaSequenzaRipresa(std::string_view) noexcept {}

void impostaSvuotamento(Svuotamento svuota) noexcept { svuotamento = svuota; }

void svuotaUscitaProgramma() noexcept {
  if (svuotamento) svuotamento();
}

}  // namespace pareggio::tty

namespace pareggio {

void ripristinaTerminale() noexcept { tty::svuotaUscitaProgramma(); }
void cediTerminale() noexcept {}
void riprendiTerminale() noexcept {}

}  // namespace pareggio
