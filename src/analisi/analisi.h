// The least-squares fit of the stored points with its uncertainty, and a
// Fieller interval for the break-even quantity, all in double precision.
//
// Contract: analizza never fails and never yields NaN or an infinity. A
// value that cannot be computed (too few points, all x equal, all y equal,
// beyond double's range) is an empty Misura with the reason in Italian; the
// interval then has the shape assente with its reason. The fit is
// y = pendenza·x + intercetta; the break-even quantity is the ratio
// x0 = intercetta / (prezzo − pendenza). The stored float32 values of the
// report are not touched: they are the run's, this is a separate estimate.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "stats/punto.h"

namespace pareggio {

// A value, or the reason why there is none (motivo is empty when valore is set).
struct Misura {
  std::optional<double> valore;
  std::string_view motivo;
};

enum class Forma {
  limitato,             // [inferiore, superiore]
  rettaMenoIntervallo,  // (−∞, inferiore] ∪ [superiore, ∞)
  rettaIntera,          // every quantity
  assente,              // no interval: motivo says why
};

struct IntervalloPareggio {
  double livello = 0.95;
  Forma forma = Forma::assente;
  double inferiore = 0;  // set for limitato and rettaMenoIntervallo
  double superiore = 0;
  Misura quantileT;         // Student's t at 1 − (1 − livello)/2, n − 2 degrees of freedom
  std::string_view motivo;  // why the shape is assente or retta_intera; empty otherwise
};

// What the measures beyond the break-even are formed from: the observed x
// range and the centred sums of the fit (set whenever the cost line is),
// its residual variance and the t quantile (set, with definito, only when
// every standard error and the quantile exist).
struct Adattamento {
  bool definito = false;
  double n = 0;
  double mediaX = 0, mediaY = 0;
  double sxx = 0;             // Σ(x − x̄)²
  double s2 = 0;              // the residual variance Σe² / (n − 2)
  double t = 0;               // Student's t quantile of the interval
  double minX = 0, maxX = 0;  // the observed x range
  double pendenza = 0, intercetta = 0;
};

struct Analisi {
  std::int32_t n = 0;
  std::int32_t gradiDiLiberta = 0;  // n − 2, or 0 when n < 2
  Misura pendenza;
  Misura intercetta;
  Misura r2;
  Misura erroreStandardResiduo;  // sqrt(Σ residuals² / (n − 2))
  Misura erroreStandardPendenza;
  Misura erroreStandardIntercetta;
  Misura covarianzaPendenzaIntercetta;
  Misura pareggio;  // x0 = intercetta / (prezzo − pendenza)
  IntervalloPareggio intervallo;
  Adattamento adattamento;
};

// The fit of punti and the break-even quantity's interval at livello, which
// must lie strictly between 0 and 1 (otherwise the interval is assente and
// says so). The set is {θ : (b − θ·d)² ≤ t²·var(b − θ·d)} with b the
// intercept and d = prezzo − slope: bounded when d differs significantly
// from zero, otherwise two rays or the whole line. When the residual error
// is zero and d is not, the interval shrinks to the point [x0, x0].
Analisi analizza(std::span<const punto> punti, std::int16_t prezzo, double livello = 0.95);

// Fieller's set for the ratio numeratore / d, where numeratore is the
// intercept plus a constant (b + U) and d the price less the slope, from a
// defined fit: {θ : (numeratore − θ·d)² ≤ t²·var(b − θ·d)}. scarto is
// d·x̄ − numeratore, passed as the caller can form it without cancellation
// (for the run's price: prezzo·x̄ − ȳ).
IntervalloPareggio intervalloDiFieller(const Adattamento& f, double livello, double numeratore,
                                       double d, double scarto);

}  // namespace pareggio
