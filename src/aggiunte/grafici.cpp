/*
 * Draws chart 1 or 2 in layers on the open device: the base chart, the annotations, the scale,
 * then the legends. The annotation step records what it really drew, and that one record gives
 * both the area the scale must avoid and the content of the added legend, so the scale has to wait
 * for it.
 */
#include "aggiunte/grafici.h"

#include <optional>
#include <vector>

#include "charts/incertezza.h"
#include "charts/livelli.h"
#include "charts/scala.h"
#include "flow/fasi.h"

namespace pareggio {

VociIncertezza disegnaAnnotazioni(int grafico, const Analisi& a, bool banda,
                                  std::span<const double> prezzi) {
  const Adattamento& f = a.adattamento;
  VociIncertezza voci;
  if (banda && f.definito) {
    const RettaIncerta r{f.n, f.mediaX, f.mediaY, f.pendenza, f.sxx, f.s2, f.t};
    if (grafico == 1) {
      disegnaBanda(r, Banda::previsione);
      voci.bandaPrevisione = true;
    }
    disegnaBanda(r, Banda::media);
    voci.bandaMedia = true;
  }
  // Tested apart from the bands: the observed range needs a slope value, not a defined fit.
  if (banda && a.pendenza.valore) {
    disegnaCampoOsservato(f.minX, f.maxX);
    voci.campo = true;
  }
  if (grafico == 2) {
    const IntervalloPareggio& i = a.intervallo;
    if (banda && i.forma != Forma::assente) {
      // An absent interval is already excluded, so the last branch takes the remaining forms as
      // the whole line.
      disegnaIntervalloDiPareggio(i.forma == Forma::limitato ? FormaIntervallo::limitato
                                  : i.forma == Forma::rettaMenoIntervallo
                                      ? FormaIntervallo::dueSemirette
                                      : FormaIntervallo::rettaIntera,
                                  i.inferiore, i.superiore);
      voci.intervallo = true;
    }
    // Outside the banda test, so scenario prices are drawn even when the bands are off.
    for (const double p : prezzi) disegnaRicaviDiScenario(p);
    voci.scenari = !prezzi.empty();
  }
  return voci;
}

void disegnaLegende(const VociIncertezza& voci) {
  disegnaLegenda();
  disegnaLegendaIncertezza(voci);
}

void disegnaGrafico(int quale, const StatoRun& s, const Aggiunte& aggiunte,
                    const Analisi& analisi) {
  // With the scale, chart 2's break-even label is the scale's, with its
  // coordinates.
  std::optional<PuntoDiEquilibrio> pareggio;
  if (quale == 1) {
    disegnaPrimoGrafico(s);
  } else {
    disegnaSecondoGrafico(s, aggiunte.scala ? disegnaMarcaDiEquilibrio : disegnaPuntoDiEquilibrio);
    // Chart 1 leaves this empty, so its scale gets no break-even point.
    pareggio = PuntoDiEquilibrio{s.xEq, s.yEq};
  }
  const bool annotato = aggiunte.annotati();
  VociIncertezza voci;
  if (annotato) voci = disegnaAnnotazioni(quale, analisi, aggiunte.banda, aggiunte.prezzi);
  // The added legend comes over the scale: the scale keeps clear of it.
  std::vector<Ingombro> sopra;
  if (const auto l = ingombroLegendaIncertezza(voci)) sopra.push_back(*l);
  if (aggiunte.scala) disegnaScala(pareggio, sopra);
  if (annotato) disegnaLegende(voci);
}

}  // namespace pareggio
