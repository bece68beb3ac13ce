// The chart phase: the two charts on the graphics screen, one key each.
#include <cstdio>
#include <cstdlib>
#include <span>

#include "charts/livelli.h"
#include "charts/mappa.h"
#include "charts/primitive.h"
#include "device/core/grafica.h"
#include "device/presentation/colori.h"
#include "flow/fasi.h"
#include "flow/tasto.h"

namespace pareggio {

namespace {

void preparaPagina() {
  cleardevice();
  setbkcolor(BIANCO);
}

std::span<const punto> rilevati(const StatoRun& s) { return std::span<const punto>(s.dati); }

}  // namespace

// How the total-cost line was fitted to the observations.
void disegnaPrimoGrafico(const StatoRun& s) {
  preparaPagina();
  disegnaAssi();
  disegnaDatiRilevati(rilevati(s), s.numDati);
  disegnaRettaDiRegressione(s.mediax, s.mediay, s.varx, s.covarxy, s.numDati);
  disegnaRettaDeiCostiFissi(s.mediax, s.mediay, s.varx, s.covarxy, s.numDati);
  disegnaPuntoMedio(s.mediax, s.mediay, s.numDati);
  disegnaLegenda();
}

// Where revenue meets cost.
void disegnaSecondoGrafico(const StatoRun& s, PittoreDelPareggio pareggio) {
  preparaPagina();
  disegnaAssi();
  disegnaRettaDiRegressione(s.mediax, s.mediay, s.varx, s.covarxy, s.numDati);
  disegnaRettaDeiRicaviTotali(static_cast<float>(s.prezzo));
  pareggio(s.xEq, s.yEq);
  disegnaLegenda();
}

bool apriFaseGrafica(StatoRun& s, const char* cartella) {
  {
    // Memory that runs out while the device opens is the device's own
    // error ("Not enough memory to load driver"), which it reports itself.
    const SenzaMemoriaLancia lancia;
    initgraph(&s.gdriver, &s.gmode, cartella);
  }
  s.errorcode = graphresult();
  if (s.errorcode != grOk) {
    std::printf("Errore grafico: %s\n", grapherrormsg(s.errorcode).c_str());
    return false;
  }
  scrW = getmaxx();
  scrH = getmaxy();
  return true;
}

void faseGrafica(StatoRun& s, const std::function<void(int quale)>& disegna) {
  s.gdriver = DETECT;
  if (!apriFaseGrafica(s)) {
    std::printf("Premi un qualsiasi tasto per continuare:");
    getch();
    std::exit(1);
  }

  if (disegna) disegna(1);
  else disegnaPrimoGrafico(s);
  getch();
  if (disegna) disegna(2);
  else disegnaSecondoGrafico(s);
  getch();

  cleardevice();
  closegraph();
}

}  // namespace pareggio
