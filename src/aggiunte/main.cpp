// pareggio-esteso: pareggio with its options, which pareggio hands it
// (flow/esteso.h): the same dialogue, report and charts, with the measures'
// section before the report's key prompt and the annotated charts.
#include <optional>

#include "aggiunte/grafici.h"
#include "aggiunte/misure.h"
#include "analisi/analisi.h"
#include "flow/aggiunte.h"
#include "flow/argomenti.h"
#include "flow/fasi.h"
#include "flow/tasto.h"

int main(int argc, char** argv) {
  using namespace pareggio;
  Aggiunte aggiunte;
  if (argc > 1)
    if (const auto esito = leggiRigaDiPareggio({argv, static_cast<std::size_t>(argc)}, aggiunte))
      return *esito;
  // Run as pareggio with its options: its messages are pareggio's.
  preparaUscite("pareggio");
  preparaMemoriaEsaurita();
  StatoRun s;
  if (aggiunte.misure()) faseTestuale(s, [&](const StatoRun& r) { stampaMisure(r, aggiunte); });
  else faseTestuale(s);
  getch();
  const Analisi analisi =
      aggiunte.annotati() ? analizza(s.dati, s.prezzo, aggiunte.livello) : Analisi{};
  faseGrafica(s, [&](int quale) { disegnaGrafico(quale, s, aggiunte, analisi); });
  return 0;
}
