// The measures of cvu.h: every one from the fit's centred sums, so that a
// large x̄ costs no digits.
#include "analisi/cvu.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace pareggio {

namespace {

// Misura keeps only a view of its reason, so these texts must outlive every result; string
// literals last for the whole run.
constexpr std::string_view fuoriPortata = "fuori dalla portata della doppia precisione";
constexpr std::string_view senzaErrori =
    "la retta non ha errori standard (n ≤ 2, x tutte uguali o valori non finiti)";
constexpr std::string_view prezzoNullo = "il prezzo è zero: il rapporto non è definito";
constexpr std::string_view volumeNullo = "il volume è zero: il rapporto non è definito";
constexpr std::string_view utileNullo =
    "l'utile al volume è zero: la leva operativa non è definita";
constexpr std::string_view senzaPareggio = "il punto di pareggio non è definito";

// The comparison is also true for −0.0, which is thereby replaced by 0.0 and cannot be printed as
// "-0.00".
Misura misura(double v) {
  if (!std::isfinite(v)) return {std::nullopt, fuoriPortata};
  return {v == 0 ? 0.0 : v, {}};
}

Misura assente(std::string_view motivo) { return {std::nullopt, motivo}; }

ConIntervallo senza(std::string_view motivo) {
  return {assente(motivo), assente(motivo), assente(motivo)};
}

// The standard error of a fit without errors (n ≤ 2).
constexpr double SENZA_ERRORE = std::numeric_limits<double>::quiet_NaN();

// v ± t·se, the ends missing with the reason given when se is SENZA_ERRORE.
ConIntervallo tIntervallo(double v, double se, double t, std::string_view motivo) {
  // The ends start out missing and are filled only when the value is finite and se is a number.
  // Each end then passes through misura by itself, so one may overflow and be missing while the
  // other stands. With se = 0 both ends equal v.
  ConIntervallo c{misura(v), assente(motivo), assente(motivo)};
  if (!c.valore.valore || std::isnan(se)) return c;
  c.inferiore = misura(v - t * se);
  c.superiore = misura(v + t * se);
  return c;
}

// Both limits belong to the range, so the smallest and the largest observed x count as observed.
bool dentro(const Adattamento& f, double x) { return x >= f.minX && x <= f.maxX; }

// numeratore / (prezzo − a) with Fieller's set; scarto = d·x̄ − numeratore.
QuantitaStimata quantita(const Analisi& a, double prezzo, double numeratore, double scarto) {
  const Adattamento& f = a.adattamento;
  QuantitaStimata q;
  const double d = prezzo - f.pendenza;
  if (d == 0) {
    q.valore = assente(
        "il prezzo è uguale alla pendenza: le rette dei costi e dei ricavi sono "
        "parallele");
  } else {
    q.valore = misura(numeratore / d);
  }
  // The range is known whenever the line is, so the flag is set even for a fit without standard
  // errors.
  if (q.valore.valore) q.nelCampoOsservato = dentro(f, *q.valore.valore);
  // Without errors the value above still stands; only the interval and the distance are missing.
  // They take the reason recorded by the analysis, such as a level outside 0 to 1, and the general
  // one if it recorded none.
  if (!f.definito || !a.erroreStandardPendenza.valore) {
    q.intervallo.livello = a.intervallo.livello;
    q.intervallo.motivo = a.intervallo.motivo.empty() ? senzaErrori : a.intervallo.motivo;
    q.intervallo.quantileT = assente(q.intervallo.motivo);
    q.distanzaDenominatore = assente(q.intervallo.motivo);
    return q;
  }
  q.intervallo = intervalloDiFieller(f, a.intervallo.livello, numeratore, d, scarto);
  const double se = *a.erroreStandardPendenza.valore;
  // With |d| = 3 and a standard error of 1.5 the distance is 2. A perfect fit has a standard error
  // of zero, and the division is then left out.
  q.distanzaDenominatore =
      se == 0 ? assente("l'errore standard della pendenza è zero") : misura(std::fabs(d) / se);
  return q;
}

// The standard error of the mean response at x: s·√(1/n + (x − x̄)²/Sxx).
double erroreMedia(const Adattamento& f, double x) {
  const double dx = x - f.mediaX;
  return std::sqrt(f.s2 * (1 / f.n + dx * dx / f.sxx));
}

}  // namespace

// Tests the line before its errors: without a line everything is empty, and without errors only
// the estimate is given. x may lie outside the observed range; the bands widen with its distance
// from the mean.
Bande bandeA(const Analisi& a, double x) {
  const Adattamento& f = a.adattamento;
  if (!a.pendenza.valore || !a.intercetta.valore)
    return {assente(senzaErrori), senza(senzaErrori), senza(senzaErrori)};
  // ȳ + a(x − x̄): the fitted value without the intercept's cancellation.
  const double stima = f.mediaY + f.pendenza * (x - f.mediaX);
  Bande b{misura(stima), senza(senzaErrori), senza(senzaErrori)};
  if (!f.definito) return b;
  const double sm = erroreMedia(f, x);
  // A new observation adds its own residual variance to that of the mean, so this error is never
  // smaller than sm.
  const double sp = std::sqrt(f.s2 + sm * sm);
  b.media = tIntervallo(stima, sm, f.t, fuoriPortata);
  b.previsione = tIntervallo(stima, sp, f.t, fuoriPortata);
  return b;
}

// Handles a missing line first, then forms the margin and the break-even, and last the optional
// requests. Examples below use the fit y = 2x + 30 at price 5, whose margin is 3 and whose
// break-even is 30/3 = 10.
AnalisiCvu analizzaCvu(const Analisi& a, double prezzo, const RichiestaCvu& r) {
  AnalisiCvu c;
  const Adattamento& f = a.adattamento;
  // Every result gets the same reason, and the requested volume and prices still get their
  // entries, so a caller can walk the result as usual. perUtile is filled even when no profit was
  // asked for; utileObiettivo tells whether it was.
  if (!a.pendenza.valore || !a.intercetta.valore) {
    const std::string_view m = a.pendenza.motivo.empty() ? fuoriPortata : a.pendenza.motivo;
    c.margineUnitario = senza(m);
    c.rapportoDiMargine = c.ricavoDiPareggio = assente(m);
    c.pareggio.valore = c.pareggio.distanzaDenominatore = assente(m);
    c.pareggio.intervallo.livello = c.intervalloRicavo.livello = a.intervallo.livello;
    c.pareggio.intervallo.motivo = c.intervalloRicavo.motivo = m;
    c.pareggio.intervallo.quantileT = c.intervalloRicavo.quantileT = assente(m);
    c.utileObiettivo = r.utile;
    c.perUtile = c.pareggio;
    if (r.volume) {
      AlVolume v;
      v.volume = *r.volume;
      v.utile = v.prezzoDiPareggio = senza(m);
      v.margineDiSicurezza = v.rapportoDiSicurezza = v.levaOperativa = assente(m);
      c.alVolume = v;
    }
    for (const double p : r.prezzi) c.scenari.push_back({p, c.pareggio});
    return c;
  }
  const double pendenza = *a.pendenza.valore;
  const double intercetta = *a.intercetta.valore;
  const std::string_view motivoErrori =
      a.intervallo.motivo.empty() ? senzaErrori : a.intervallo.motivo;
  // analizza sets definito only after checking that this standard error exists, so the dereference
  // depends on that order.
  const double seA = f.definito ? *a.erroreStandardPendenza.valore : SENZA_ERRORE;

  const double margine = prezzo - pendenza;
  // The price is a constant, so the margin has the same standard error as the slope.
  c.margineUnitario = tIntervallo(margine, seA, f.t, motivoErrori);
  c.rapportoDiMargine = prezzo == 0 ? assente(prezzoNullo) : misura(margine / prezzo);

  // prezzo·x̄ − ȳ is d·x̄ − b without the intercept.
  const double scarto = prezzo * f.mediaX - f.mediaY;
  c.pareggio = quantita(a, prezzo, intercetta, scarto);
  c.ricavoDiPareggio =
      c.pareggio.valore.valore ? misura(prezzo * *c.pareggio.valore.valore) : c.pareggio.valore;
  c.intervalloRicavo = c.pareggio.intervallo;
  // A negative price reverses the ends: 10 and 20 at −2 become −20 and −40, so they are sorted
  // again. The other two shapes have no ends to scale.
  if (c.intervalloRicavo.forma == Forma::limitato ||
      c.intervalloRicavo.forma == Forma::rettaMenoIntervallo) {
    const double u = prezzo * c.intervalloRicavo.inferiore;
    const double v = prezzo * c.intervalloRicavo.superiore;
    c.intervalloRicavo.inferiore = std::min(u, v);
    c.intervalloRicavo.superiore = std::max(u, v);
    // The products can overflow although the quantities were finite; the shape then becomes
    // assente, and its ends must not be read.
    if (!std::isfinite(u) || !std::isfinite(v)) {
      c.intervalloRicavo.forma = Forma::assente;
      c.intervalloRicavo.motivo = fuoriPortata;
    }
  }

  if (r.utile) {
    c.utileObiettivo = r.utile;
    // The wanted profit acts as an added fixed cost: for 60 the quantity is (30 + 60)/3 = 30.
    // Since scarto is d·x̄ less the numerator, raising the numerator by the profit lowers scarto
    // by the same amount.
    c.perUtile = quantita(a, prezzo, intercetta + *r.utile, scarto - *r.utile);
  }

  if (r.volume) {
    const double q = *r.volume;
    AlVolume v;
    v.volume = q;
    v.nelCampoOsservato = dentro(f, q);
    const Bande b = bandeA(a, q);
    const double se = f.definito ? erroreMedia(f, q) : SENZA_ERRORE;
    // The 0 only avoids reading an empty estimate; the line after replaces the whole result in
    // that case.
    v.utile =
        tIntervallo(prezzo * q - (b.stima.valore ? *b.stima.valore : 0), se, f.t, motivoErrori);
    if (!b.stima.valore) v.utile = senza(b.stima.motivo);
    if (c.pareggio.valore.valore) {
      // At volume 40 the margin of safety is 40 − 10 = 30 and its ratio 30/40 = 0.75. Below the
      // break-even both are negative.
      v.margineDiSicurezza = misura(q - *c.pareggio.valore.valore);
      v.rapportoDiSicurezza =
          q == 0 ? assente(volumeNullo) : misura((q - *c.pareggio.valore.valore) / q);
    } else {
      v.margineDiSicurezza = v.rapportoDiSicurezza = assente(senzaPareggio);
    }
    const double contribuzione = margine * q;
    const double utile = contribuzione - intercetta;
    // At volume 40 the contribution is 120 and the profit 90, which gives a leverage of 1.33. It
    // grows without bound as the volume nears the break-even, and is negative between zero and
    // that point here.
    v.levaOperativa = utile == 0 ? assente(utileNullo) : misura(contribuzione / utile);
    if (q == 0) {
      v.prezzoDiPareggio = senza(volumeNullo);
    } else {
      // At volume 40 this is 2 + 30/40 = 2.75, the fitted cost 110 divided by 40. The error is
      // divided by |q| so that a negative volume cannot swap the ends; SENZA_ERRORE stays NaN
      // through the division.
      v.prezzoDiPareggio =
          tIntervallo(pendenza + intercetta / q, se / std::fabs(q), f.t, motivoErrori);
    }
    c.alVolume = v;
  }

  // Scenarios keep the order of the request and share the run's fit; only the price changes, so d
  // and scarto are formed anew for each.
  for (const double p : r.prezzi)
    c.scenari.push_back({p, quantita(a, p, intercetta, p * f.mediaX - f.mediaY)});
  return c;
}

}  // namespace pareggio
