/*
 * Prints the section in a single pass: the run's points are fitted again at the requested level,
 * the measures are derived from that fit, and they are written out in a fixed order. The small
 * printers above stampaMisure add no newline, so a label, its value, its interval and a remark can
 * share a line that stampaMisure ends.
 */
#include "aggiunte/misure.h"

#include <string>

#include "analisi/analisi.h"
#include "analisi/cvu.h"
#include "flow/stampa.h"

namespace pareggio {

namespace {

// The reason is a string_view, which need not end in a zero byte, so it is printed with an
// explicit length; printf takes that length as an int, hence the cast.
void valore(const Misura& m) {
  if (m.valore) stampaFormato("%.2f", *m.valore);
  else stampaFormato("non definito (%.*s)", static_cast<int>(m.motivo.size()), m.motivo.data());
}

// " [inferiore, superiore]" when both ends exist.
void estremi(const ConIntervallo& c) {
  if (c.inferiore.valore && c.superiore.valore)
    stampaFormato(" [%.2f, %.2f]", *c.inferiore.valore, *c.superiore.valore);
}

void conIntervallo(const ConIntervallo& c) {
  valore(c.valore);
  estremi(c);
}

// per multiplies both ends but does not reorder them, so a negative factor would print them
// reversed. A missing interval prints nothing, not even its reason.
void intervallo(const IntervalloPareggio& i, double per) {
  switch (i.forma) {
    case Forma::limitato:
      stampaFormato(" [%.2f, %.2f]", per * i.inferiore, per * i.superiore);
      break;
    case Forma::rettaMenoIntervallo:
      stampaFormato(" (fino a %.2f e da %.2f in poi)", per * i.inferiore, per * i.superiore);
      break;
    case Forma::rettaIntera: stampa(" (qualsiasi valore)"); break;
    case Forma::assente: break;
  }
}

void quantita(const QuantitaStimata& q) {
  valore(q.valore);
  intervallo(q.intervallo, 1);
  // The flag is empty when there is no value, so the remark never follows "non definito".
  if (q.nelCampoOsservato && !*q.nelCampoOsservato) stampa(" (fuori dal campo osservato)");
}

}  // namespace

void stampaMisure(const StatoRun& s, const Aggiunte& a) {
  const Analisi analisi = analizza(s.dati, s.prezzo, a.livello);
  const AnalisiCvu c = analizzaCvu(analisi, s.prezzo, {a.volume, a.utile, a.prezzi});
  stampaFormato("Misure al livello del %g%%:\n", a.livello * 100);
  stampa("Margine di contribuzione unitario: ");
  conIntervallo(c.margineUnitario);
  stampa("\nRapporto di margine: ");
  valore(c.rapportoDiMargine);
  stampa("\nRicavo di pareggio: ");
  valore(c.ricavoDiPareggio);
  // The factor is 1 because analizzaCvu has already multiplied these ends by the price.
  intervallo(c.intervalloRicavo, 1);
  stampa("\n");
  if (c.alVolume) {
    const AlVolume& v = *c.alVolume;
    stampaFormato("Alla quantità %.2f%s:\n  utile ", v.volume,
                  v.nelCampoOsservato ? "" : " (fuori dal campo osservato)");
    conIntervallo(v.utile);
    stampa("\n  margine di sicurezza ");
    valore(v.margineDiSicurezza);
    stampa(" (rapporto ");
    valore(v.rapportoDiSicurezza);
    stampa("), leva operativa ");
    valore(v.levaOperativa);
    stampa("\n  prezzo di pareggio ");
    conIntervallo(v.prezzoDiPareggio);
    stampa("\n");
  }
  if (c.utileObiettivo) {
    stampaFormato("Quantità per l'utile %.2f: ", *c.utileObiettivo);
    quantita(c.perUtile);
    stampa("\n");
  }
  for (const Scenario& e : c.scenari) {
    stampaFormato("Al prezzo %.2f, punto di equilibrio a x = ", e.prezzo);
    quantita(e.pareggio);
    stampa("\n");
  }
}

}  // namespace pareggio
