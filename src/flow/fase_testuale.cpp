// The text phase: the points, the price, the statistics and the report.
#include "flow/acquisizione.h"
#include "flow/fasi.h"
#include "flow/stampa.h"
#include "stats/estremi.h"
#include "stats/guasto.h"
#include "stats/regressione.h"

namespace pareggio {

namespace {

// The room a run starts with; it grows from there up to MAX_DATI.
constexpr std::size_t POSTI_INIZIALI = 20;

void acquisisciPunti(StatoRun& s) {
  s.dati.reserve(POSTI_INIZIALI);
  do {
    s.dati.resize(static_cast<std::size_t>(s.numDati) + 1);
    const Rilevazione r = acquisisciDato(s.dati, s.numDati);
    s.ancora = r.ancora;
    if (!r.completa) break;  // the input ended: the last point is not counted
    const float x = s.dati[static_cast<std::size_t>(s.numDati)].x;
    const float y = s.dati[static_cast<std::size_t>(s.numDati)].y;
    ++s.numDati;
    accumulaSomme(s.mediax, s.mediay, s.mediaqx, s.prodxy, x, y);
    aggiornaEstremi(x, y);
  } while (s.ancora != 0 && s.numDati < MAX_DATI);
  s.dati.resize(static_cast<std::size_t>(s.numDati));
}

}  // namespace

void faseTestuale(StatoRun& s, const std::function<void(const StatoRun&)>& primaDelTasto) {
  stampa("Acquisizione dati");
  acquisisciPunti(s);
  s.prezzo = acquisisciPrezzo();
  CalcolaVarianze(s.varx, s.covarxy, s.mediax, s.mediay, s.mediaqx, s.prodxy, s.numDati);

  // Printed values are evaluated in the extended format and handed over as double.
  const double mediaX = static_cast<double>(dividi(s.mediax, s.numDati));
  const double mediaY = static_cast<double>(dividi(s.mediay, s.numDati));
  // These run together with the next line on one console line.
  stampaFormato("media su x = %f su y = %f", mediaX, mediaY);
  stampaFormato("varianza = %f covarianza = %f", static_cast<double>(s.varx),
                static_cast<double>(s.covarxy));
  stampaFormato("num. dati = %d", s.numDati);

  CalcolaPuntoDiEquilibrio(&s.xEq, &s.yEq, s.mediax, s.mediay, s.varx, s.covarxy, s.numDati,
                           static_cast<float>(s.prezzo));
  stampaFormato("P.Eq = (%f, %f)", static_cast<double>(s.xEq), static_cast<double>(s.yEq));
  // So that the break-even point lies inside the charts.
  aggiornaEstremi(s.xEq, s.yEq);

  stampaFormato("Punto medio: (%.2f,%.2f)\n", mediaX, mediaY);
  const double a = static_cast<double>(pendenza(s.varx, s.covarxy));
  stampaFormato("Retta di regressione (costi totali): y=%.2f + %.2f (x- %.2f)\n", mediaY, a,
                mediaX);
  const double b =
      static_cast<double>(intercetta(s.mediax, s.mediay, s.varx, s.covarxy, s.numDati));
  stampaFormato("Retta dei costi fissi: y= %.2f\n", b);
  stampaFormato("Retta dei ricavi totali: y=%d x\n", s.prezzo);
  stampaFormato("Punto di equilibrio: (%.2f,%.2f)\n", static_cast<double>(s.xEq),
                static_cast<double>(s.yEq));
  if (primaDelTasto) primaDelTasto(s);
  stampa("Premi un tasto per terminare\n");
  // The caller waits for a key next.
  svuotaStampa();
}

}  // namespace pareggio
