// Ordinary least squares by centred sums and Fieller's interval for the
// ratio of the intercept to the price less the slope.
#include "analisi/analisi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include <boost/math/distributions/students_t.hpp>

namespace pareggio {

namespace {

constexpr std::string_view fuoriPortata = "fuori dalla portata della doppia precisione";
constexpr std::string_view nessunPunto = "nessun punto";
constexpr std::string_view nonFinito = "un punto non è finito";
constexpr std::string_view xUguali = "tutte le x sono uguali: la retta dei costi non è definita";
constexpr std::string_view yUguali = "tutte le y sono uguali: R² non è definito";
constexpr std::string_view pochiPunti = "n ≤ 2: nessun grado di libertà per l'errore residuo";
constexpr std::string_view parallele =
    "il prezzo è uguale alla pendenza: le rette dei costi e dei ricavi sono parallele";
constexpr std::string_view livelloFuori = "il livello non è compreso fra 0 e 1";
constexpr std::string_view nonSignificativo =
    "il prezzo meno la pendenza non è significativamente diverso da zero e nessuna quantità "
    "è esclusa";
constexpr std::string_view dueSemirette =
    "il prezzo meno la pendenza non è significativamente diverso da zero: sono escluse solo "
    "le quantità fra i due estremi";
constexpr std::string_view alConfine =
    "il prezzo meno la pendenza è al confine della significatività: l'insieme è una "
    "semiretta, riportata come la retta intera che la contiene";
constexpr std::string_view nessunPareggio =
    "il prezzo è uguale alla pendenza e l'errore residuo è nullo: nessun pareggio";

// A zero is written as 0, whatever the sign the arithmetic left on it.
Misura misura(double valore) {
  if (!std::isfinite(valore)) return {std::nullopt, fuoriPortata};
  return {valore == 0 ? 0.0 : valore, {}};
}

Misura assente(std::string_view motivo) { return {std::nullopt, motivo}; }

// Every measure of the fit missing for the same reason.
void senzaRetta(Analisi& a, std::string_view motivo) {
  a.pendenza = a.intercetta = a.r2 = a.erroreStandardResiduo = a.erroreStandardPendenza =
      a.erroreStandardIntercetta = a.covarianzaPendenzaIntercetta = a.pareggio = assente(motivo);
  a.intervallo.motivo = motivo;
  a.intervallo.quantileT = assente(motivo);
}

struct Somme {
  double mediaX = 0;
  double mediaY = 0;
  double sxx = 0;  // Σ(x − x̄)²
  double sxy = 0;  // Σ(x − x̄)(y − ȳ)
  double syy = 0;  // Σ(y − ȳ)²
};

// Two passes: the means first, so that the centred sums lose no digits to
// cancellation as Σx² − (Σx)²/n would.
Somme sommeCentrate(std::span<const punto> punti) {
  Somme s;
  const double n = static_cast<double>(punti.size());
  for (const punto p : punti) {
    s.mediaX += p.x;
    s.mediaY += p.y;
  }
  s.mediaX /= n;
  s.mediaY /= n;
  for (const punto p : punti) {
    const double dx = p.x - s.mediaX;
    const double dy = p.y - s.mediaY;
    s.sxx += dx * dx;
    s.sxy += dx * dy;
    s.syy += dy * dy;
  }
  return s;
}

// Student's t at 1 − (1 − livello)/2, as the upper tail's quantile at
// (1 − livello)/2: 1 − livello is exact for every level above ½, so a level
// close to 1 keeps its tail, which 1 − (1 − livello)/2 formed in double
// would round away. Every error gives NaN or an infinity, which misura
// reports, rather than an exception.
double quantileT(double livello, std::int32_t gradi) {
  using namespace boost::math::policies;
  using Politica =
      policy<domain_error<ignore_error>, pole_error<ignore_error>, overflow_error<ignore_error>,
             evaluation_error<ignore_error>, rounding_error<ignore_error>>;
  const boost::math::students_t_distribution<double, Politica> t(gradi);
  return boost::math::quantile(boost::math::complement(t, (1 - livello) / 2));
}

}  // namespace

// The set {θ : Aθ² − 2Bθ + C ≤ 0}, the quadratic that (b − θd)² ≤ t²·var(b − θd)
// expands to, with var(d) = var(a), cov(b, d) = −cov(a, b). Only A, B and the
// discriminant B² − AC are needed: the roots are (B ± √(B² − AC))/A.
IntervalloPareggio intervalloDiFieller(const Adattamento& f, double livello, double numeratore,
                                       double d, double scarto) {
  IntervalloPareggio i;
  i.livello = livello;
  i.quantileT = misura(f.t);
  const double n = f.n;
  const double s2 = f.s2;
  const double t2 = f.t * f.t;
  const double varA = s2 / f.sxx;
  const double covBD = s2 * f.mediaX / f.sxx;
  const double qa = d * d - t2 * varA;
  const double qb = numeratore * d - t2 * covBD;
  // B² − AC with the b²d² terms cancelled by hand: var(a)·var(b) − cov² =
  // s⁴/(n·Sxx), so no digits are lost when d is large.
  const double delta = t2 * s2 * (d * d / n + scarto * scarto / f.sxx - t2 * s2 / (n * f.sxx));
  if (!std::isfinite(qa) || !std::isfinite(qb) || !std::isfinite(delta)) {
    i.motivo = fuoriPortata;
    return i;
  }
  if (qa == 0) {
    i.forma = s2 == 0 ? Forma::assente : Forma::rettaIntera;
    i.motivo = s2 == 0 ? nessunPareggio : alConfine;
    return i;
  }
  if (qa < 0 && delta <= 0) {
    i.forma = Forma::rettaIntera;
    i.motivo = nonSignificativo;
    return i;
  }
  // qa > 0 leaves delta ≥ 0 in exact arithmetic (θ = b/d lies inside); a
  // rounding below zero is the degenerate point interval.
  const double radice = std::sqrt(std::max(delta, 0.0));
  const double r1 = (qb - radice) / qa;
  const double r2 = (qb + radice) / qa;
  if (!std::isfinite(r1) || !std::isfinite(r2)) {
    i.motivo = fuoriPortata;
    return i;
  }
  i.inferiore = std::min(r1, r2);
  i.superiore = std::max(r1, r2);
  if (qa > 0) {
    i.forma = Forma::limitato;
  } else {
    i.forma = Forma::rettaMenoIntervallo;
    i.motivo = dueSemirette;
  }
  return i;
}

Analisi analizza(std::span<const punto> punti, std::int16_t prezzo, double livello) {
  Analisi a;
  a.n = static_cast<std::int32_t>(punti.size());
  a.gradiDiLiberta = std::max(a.n - 2, 0);
  a.intervallo.livello = livello;
  if (punti.empty()) {
    senzaRetta(a, nessunPunto);
    return a;
  }
  if (!std::all_of(punti.begin(), punti.end(),
                   [](punto p) { return std::isfinite(p.x) && std::isfinite(p.y); })) {
    senzaRetta(a, nonFinito);
    return a;
  }
  // Compared as stored, so that equal x give exactly Sxx = 0.
  if (std::all_of(punti.begin(), punti.end(), [&](punto p) { return p.x == punti[0].x; })) {
    senzaRetta(a, xUguali);
    return a;
  }
  const auto [minimo, massimo] =
      std::minmax_element(punti.begin(), punti.end(), [](punto u, punto v) { return u.x < v.x; });
  a.adattamento.minX = minimo->x;
  a.adattamento.maxX = massimo->x;
  const Somme s = sommeCentrate(punti);
  const double pendenza = s.sxy / s.sxx;
  const double intercetta = s.mediaY - pendenza * s.mediaX;
  Adattamento& f = a.adattamento;
  f.n = a.n;
  f.mediaX = s.mediaX;
  f.mediaY = s.mediaY;
  f.sxx = s.sxx;
  f.pendenza = pendenza;
  f.intercetta = intercetta;
  a.pendenza = misura(pendenza);
  a.intercetta = misura(intercetta);
  const double d = prezzo - pendenza;
  a.pareggio = d == 0 ? assente(parallele) : misura(intercetta / d);

  double sse = 0;
  for (const punto p : punti) {
    const double e = (p.y - s.mediaY) - pendenza * (p.x - s.mediaX);
    sse += e * e;
  }
  a.r2 = s.syy == 0 ? assente(yUguali) : misura(1 - sse / s.syy);

  if (!(livello > 0 && livello < 1)) a.intervallo.motivo = livelloFuori;
  if (a.gradiDiLiberta == 0) {
    a.erroreStandardResiduo = a.erroreStandardPendenza = a.erroreStandardIntercetta =
        a.covarianzaPendenzaIntercetta = a.intervallo.quantileT = assente(pochiPunti);
    if (a.intervallo.motivo.empty()) a.intervallo.motivo = pochiPunti;
    return a;
  }
  const double s2 = sse / a.gradiDiLiberta;
  a.erroreStandardResiduo = misura(std::sqrt(s2));
  a.erroreStandardPendenza = misura(std::sqrt(s2 / s.sxx));
  a.erroreStandardIntercetta =
      misura(std::sqrt(s2 * (1 / static_cast<double>(a.n) + s.mediaX * s.mediaX / s.sxx)));
  a.covarianzaPendenzaIntercetta = misura(-s.mediaX * s2 / s.sxx);
  if (!a.pendenza.valore || !a.intercetta.valore || !a.erroreStandardPendenza.valore ||
      !a.erroreStandardIntercetta.valore) {
    if (a.intervallo.motivo.empty()) a.intervallo.motivo = fuoriPortata;
    a.intervallo.quantileT = assente(a.intervallo.motivo);
    return a;
  }
  if (!a.intervallo.motivo.empty()) {
    a.intervallo.quantileT = assente(a.intervallo.motivo);
    return a;
  }
  const double t = quantileT(livello, a.gradiDiLiberta);
  a.intervallo.quantileT = misura(t);
  if (!a.intervallo.quantileT.valore) {
    a.intervallo.motivo = a.intervallo.quantileT.motivo;
    return a;
  }
  a.adattamento.s2 = s2;
  a.adattamento.t = t;
  a.adattamento.definito = true;
  a.intervallo =
      intervalloDiFieller(a.adattamento, livello, intercetta, d, prezzo * s.mediaX - s.mediaY);
  return a;
}

}  // namespace pareggio
