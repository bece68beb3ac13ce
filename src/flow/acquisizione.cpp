// The point entry: x, y and whether more points follow.
#include "flow/acquisizione.h"

#include <string_view>

#include "flow/lettura.h"
#include "flow/stampa.h"

namespace pareggio {

namespace {

// An entry that cannot be read is asked for again with the same prompt,
// after the rest of its line is dropped (else the same character would
// fail every time). False at the end of the input.
bool chiediReale(std::string_view variabile, std::int16_t idx, float& valore) {
  for (;;) {
    stampa("Inserisci la rilevazione numero ");
    stampaIntero(idx);
    stampa(variabile);
    Lettura esito = leggiReale(valore);
    if (esito == Lettura::letto) return true;
    if (esito == Lettura::fineIngresso) return false;
    scartaRiga();
  }
}

}  // namespace

Rilevazione acquisisciDato(std::span<punto> d, std::int16_t idx) {
  std::int16_t ancora = 0;
  float x = 0;
  float y = 0;
  if (!chiediReale(" relativa alla variabile indipendente x\n", idx, x) ||
      !chiediReale(" relativa alla variabile dipendente y\n", idx, y))
    return {false, 0};
  d[static_cast<std::size_t>(idx)] = punto{x, y};

  stampa("Ci sono altri dati da immettere? Digitare 1 se si, 0 altrimenti\n");
  // An answer that cannot be read counts as 0. What the read did not take
  // stays, as "%d" leaves it (a sign it took is gone): the price is read
  // from there.
  if (leggiIntero(ancora) == Lettura::illeggibile) ancora = 0;
  return {true, ancora};
}

std::int16_t acquisisciPrezzo() {
  std::int16_t prezzo = 0;
  for (;;) {
    stampa("Inserire il prezzo di vendita\n");
    Lettura esito = leggiIntero(prezzo);
    if (esito == Lettura::letto) return prezzo;
    if (esito == Lettura::fineIngresso) return 0;
    scartaRiga();
  }
}

}  // namespace pareggio
