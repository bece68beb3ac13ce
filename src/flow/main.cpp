#include "flow/tasto.h"
#include "flow/fasi.h"

int main() {
  using namespace pareggio;
  preparaUscite();
  StatoRun s;
  faseTestuale(s);
  getch();
  faseGrafica(s);
  return 0;
}
