// The cost-volume-profit measures beyond the break-even quantity, each with
// its interval where it has one, from the same fit and at the same level as
// the break-even interval (analisi.h).
//
// Contract: analizzaCvu never fails and never yields NaN or an infinity; a
// measure that cannot be formed is an empty Misura with its reason, as in
// analisi.h. With a the slope, b the intercept, p a price and t the
// quantile of the analysis:
// - margine unitario p − a, t-interval (p − a) ± t·se(a); its ratio (p − a)/p;
// - ricavo di pareggio p·x0, interval p times Fieller's ends (same shape);
// - quantità per l'utile U: (b + U)/(p − a), Fieller's set with b + U for b;
// - at a volume Q: the profit (p − a)Q − b with the mean response's interval
//   ± t·s·√(1/n + (Q − x̄)²/Sxx); the margin of safety Q − x0 and its ratio
//   (Q − x0)/Q; the operating leverage (p − a)Q / ((p − a)Q − b); the
//   break-even price at Q, a + b/Q, with the interval of ŷ(Q)/Q;
// - for each scenario price: its break-even quantity and Fieller's set.
// Every quantity says whether it lies within the observed x range, and each
// break-even how far its denominator is from zero, |p − a| / se(a): near or
// below t, the interval is unbounded or close to it.
#pragma once

#include <optional>
#include <vector>

#include "analisi/analisi.h"

namespace pareggio {

// A value with its two-sided interval at the analysis' level.
struct ConIntervallo {
  Misura valore;
  Misura inferiore;
  Misura superiore;
};

// A quantity formed as a ratio to the price less the slope.
struct QuantitaStimata {
  Misura valore;
  IntervalloPareggio intervallo;
  std::optional<bool> nelCampoOsservato;  // set with valore
  Misura distanzaDenominatore;            // |p − a| / se(a)
};

struct AlVolume {
  double volume = 0;
  bool nelCampoOsservato = false;
  ConIntervallo utile;
  Misura margineDiSicurezza;
  Misura rapportoDiSicurezza;
  Misura levaOperativa;
  ConIntervallo prezzoDiPareggio;
};

struct Scenario {
  double prezzo = 0;
  QuantitaStimata pareggio;
};

// What the user asked for beyond the break-even.
struct RichiestaCvu {
  std::optional<double> volume;
  std::optional<double> utile;
  std::vector<double> prezzi;
};

struct AnalisiCvu {
  ConIntervallo margineUnitario;
  Misura rapportoDiMargine;
  QuantitaStimata pareggio;  // at the run's price
  Misura ricavoDiPareggio;
  IntervalloPareggio intervalloRicavo;
  std::optional<double> utileObiettivo;
  QuantitaStimata perUtile;  // set when utileObiettivo is
  std::optional<AlVolume> alVolume;
  std::vector<Scenario> scenari;
};

// The measures for the fit a (of the run's points, at the run's price) and
// what r asks for.
AnalisiCvu analizzaCvu(const Analisi& a, double prezzo, const RichiestaCvu& r);

// The pointwise bands of the cost line at x: the mean's (confidence) and a
// new observation's (prediction), at the analysis' level. Empty Misure when
// the fit has no errors.
struct Bande {
  Misura stima;
  ConIntervallo media;
  ConIntervallo previsione;
};
Bande bandeA(const Analisi& a, double x);

}  // namespace pareggio
