#include "flow/aggiunte.h"
#include "flow/argomenti.h"
#include "flow/esteso.h"
#include "flow/fasi.h"
#include "flow/tasto.h"

int main(int argc, char** argv) {
  using namespace pareggio;
  // --help, --version or a usage error, before any prompt; the options are
  // pareggio-esteso's to run.
  if (argc > 1) {
    Aggiunte aggiunte;
    if (const auto esito = leggiRigaDiPareggio({argv, static_cast<std::size_t>(argc)}, aggiunte))
      return *esito;
    return eseguiEsteso(argv);
  }
  preparaUscite("pareggio");
  preparaMemoriaEsaurita();
  StatoRun s;
  faseTestuale(s);
  getch();
  faseGrafica(s);
  return 0;
}
