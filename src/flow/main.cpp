#include "flow/argomenti.h"
#include "flow/tasto.h"
#include "flow/fasi.h"

int main(int argc, char** argv) {
  using namespace pareggio;
  // Any argument is --help, --version or a usage error, before any prompt.
  if (argc > 1) return rispondiAllaRigaDiComando({argv, static_cast<std::size_t>(argc)});
  preparaUscite();
  StatoRun s;
  faseTestuale(s);
  getch();
  faseGrafica(s);
  return 0;
}
