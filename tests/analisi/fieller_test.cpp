// The fit and Fieller's interval against an independent closed form: the
// normal equations on raw sums in long double, quantiles from the tables,
// and the interval in Fieller's own notation (θ̂ − g·v12/v22 ± …)/(1 − g).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "analisi/analisi.h"

namespace pareggio {
namespace {

using L = long double;

struct Atteso {
  Forma forma;
  L inferiore = 0;
  L superiore = 0;
  L pendenza, intercetta, r2, es, esPendenza, esIntercetta;
};

// The textbook computation, sharing nothing with the library but the points.
Atteso formaChiusa(const std::vector<punto>& punti, std::int16_t prezzo, L t) {
  const L n = punti.size();
  L sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const punto p : punti) {
    sx += p.x;
    sy += p.y;
    sxx += L{p.x} * p.x;
    sxy += L{p.x} * p.y;
  }
  const L det = n * sxx - sx * sx;
  const L a = (n * sxy - sx * sy) / det;
  const L b = (sy - a * sx) / n;
  L sse = 0, syy = 0;
  for (const punto p : punti) {
    sse += (p.y - a * p.x - b) * (p.y - a * p.x - b);
    syy += (p.y - sy / n) * (p.y - sy / n);
  }
  const L s2 = sse / (n - 2);
  const L v22 = s2 * n / det;    // var(d) = var(a)
  const L v11 = s2 * sxx / det;  // var(b)
  const L v12 = s2 * sx / det;   // cov(b, d) = −cov(a, b)
  Atteso r{};
  r.pendenza = a;
  r.intercetta = b;
  r.r2 = 1 - sse / syy;
  r.es = std::sqrt(s2);
  r.esPendenza = std::sqrt(v22);
  r.esIntercetta = std::sqrt(v11);
  const L d = prezzo - a;
  const L theta = b / d;
  const L g = t * t * v22 / (d * d);
  const L arg = v11 - 2 * theta * v12 + theta * theta * v22 - g * (v11 - v12 * v12 / v22);
  if (g > 1 && arg < 0) {
    r.forma = Forma::rettaIntera;
    return r;
  }
  const L centro = theta - g * v12 / v22;
  const L mezzo = t / std::fabs(d) * std::sqrt(arg);
  const L e1 = (centro - mezzo) / (1 - g);
  const L e2 = (centro + mezzo) / (1 - g);
  r.forma = g < 1 ? Forma::limitato : Forma::rettaMenoIntervallo;
  r.inferiore = std::fmin(e1, e2);
  r.superiore = std::fmax(e1, e2);
  return r;
}

struct Caso {
  const char* nome;
  std::vector<punto> punti;
  std::int16_t prezzo;
  double livello;
  L t;  // Student's t at 1 − (1 − livello)/2 with n − 2 degrees of freedom, from the tables
  Forma forma;
};

const std::vector<Caso>& casi() {
  static const std::vector<Caso> c = {
      {"limitato",
       {{1, 52}, {2, 68}, {3, 91}, {4, 109}, {5, 131}},
       30,
       0.95,
       3.182446305284263L,
       Forma::limitato},
      {"limitato_al_90",
       {{1, 52}, {2, 68}, {3, 91}, {4, 109}, {5, 131}},
       30,
       0.90,
       2.3533634348018264L,
       Forma::limitato},
      {"due_semirette",
       {{1, 100}, {2, 112}, {3, 135}, {4, 139}, {5, 162}, {6, 165}},
       14,
       0.95,
       2.7764451051977987L,
       Forma::rettaMenoIntervallo},
      {"retta_intera",
       {{1, 21}, {2, 44}, {3, 57}, {4, 83}, {5, 98}, {6, 122}},
       20,
       0.95,
       2.7764451051977987L,
       Forma::rettaIntera},
      {"n3_limitato",
       {{10, 300}, {20, 410}, {30, 480}},
       25,
       0.95,
       12.706204736432095L,
       Forma::limitato},
      {"n3_retta_intera",
       {{1, 48}, {2, 73}, {3, 89}},
       30,
       0.95,
       12.706204736432095L,
       Forma::rettaIntera},
      {"n3_due_semirette",
       {{1, 100}, {2, 103}, {3, 110}},
       6,
       0.95,
       12.706204736432095L,
       Forma::rettaMenoIntervallo},
      {"n3_al_90",
       {{10, 300}, {20, 410}, {30, 480}},
       25,
       0.90,
       6.313751514800932L,
       Forma::limitato},
      {"decimali",
       {{0.5f, 10.25f}, {1.5f, 12.75f}, {2.25f, 15.5f}, {3.75f, 19.0f}, {4.5f, 21.5f}},
       5,
       0.95,
       3.182446305284263L,
       Forma::limitato},
      {"prezzo_sotto_la_pendenza",
       {{1, 52}, {2, 68}, {3, 91}, {4, 109}, {5, 131}},
       10,
       0.95,
       3.182446305284263L,
       Forma::limitato},
  };
  return c;
}

void vicino(double valore, L atteso, const char* cosa) {
  EXPECT_NEAR(valore, static_cast<double>(atteso), 1e-9 * std::fabs(static_cast<double>(atteso)))
      << cosa;
}

// Every number of the analysis is finite, or absent with its reason.
void ogniMisuraFinitaOSpiegata(const Analisi& a) {
  for (const Misura* m : {&a.pendenza, &a.intercetta, &a.r2, &a.erroreStandardResiduo,
                          &a.erroreStandardPendenza, &a.erroreStandardIntercetta,
                          &a.covarianzaPendenzaIntercetta, &a.pareggio, &a.intervallo.quantileT}) {
    if (m->valore) {
      EXPECT_TRUE(std::isfinite(*m->valore));
    } else {
      EXPECT_FALSE(m->motivo.empty());
    }
  }
}

TEST(Fieller, FormaChiusa) {
  for (const Caso& c : casi()) {
    SCOPED_TRACE(c.nome);
    const Atteso e = formaChiusa(c.punti, c.prezzo, c.t);
    ASSERT_EQ(e.forma, c.forma) << "the table's expected shape";
    const Analisi a = analizza(c.punti, c.prezzo, c.livello);
    EXPECT_EQ(a.n, static_cast<std::int32_t>(c.punti.size()));
    EXPECT_EQ(a.gradiDiLiberta, a.n - 2);
    vicino(*a.pendenza.valore, e.pendenza, "pendenza");
    vicino(*a.intercetta.valore, e.intercetta, "intercetta");
    vicino(*a.r2.valore, e.r2, "r2");
    vicino(*a.erroreStandardResiduo.valore, e.es, "errore standard residuo");
    vicino(*a.erroreStandardPendenza.valore, e.esPendenza, "errore standard pendenza");
    vicino(*a.erroreStandardIntercetta.valore, e.esIntercetta, "errore standard intercetta");
    vicino(*a.intervallo.quantileT.valore, c.t, "quantile t");
    EXPECT_EQ(a.intervallo.livello, c.livello);
    EXPECT_EQ(a.intervallo.forma, c.forma);
    if (c.forma == Forma::rettaIntera) {
      EXPECT_FALSE(a.intervallo.motivo.empty());
    } else {
      vicino(a.intervallo.inferiore, e.inferiore, "inferiore");
      vicino(a.intervallo.superiore, e.superiore, "superiore");
      EXPECT_LT(a.intervallo.inferiore, a.intervallo.superiore);
    }
    // A bounded interval holds the estimate; two rays hold it too.
    const double x0 = *a.pareggio.valore;
    if (c.forma == Forma::limitato) {
      EXPECT_TRUE(a.intervallo.inferiore <= x0 && x0 <= a.intervallo.superiore);
      EXPECT_TRUE(a.intervallo.motivo.empty());
    }
    if (c.forma == Forma::rettaMenoIntervallo) {
      EXPECT_TRUE(x0 <= a.intervallo.inferiore || x0 >= a.intervallo.superiore);
    }
  }
}

TEST(Fieller, UnLivelloPiuAltoAllargaLIntervallo) {
  const std::vector<punto> p = casi()[0].punti;
  const Analisi stretto = analizza(p, 30, 0.80);
  const Analisi largo = analizza(p, 30, 0.99);
  ASSERT_EQ(stretto.intervallo.forma, Forma::limitato);
  ASSERT_EQ(largo.intervallo.forma, Forma::limitato);
  EXPECT_LT(largo.intervallo.inferiore, stretto.intervallo.inferiore);
  EXPECT_GT(largo.intervallo.superiore, stretto.intervallo.superiore);
}

// Inputs where some value cannot exist: each gives its documented result,
// with a reason wherever a value is missing, and never a NaN.
struct Degenere {
  const char* nome;
  std::vector<punto> punti;
  std::int16_t prezzo;
  double livello;
  Forma forma;
  bool retta;   // slope and intercept defined
  bool errori;  // standard errors defined
};

TEST(Fieller, IngressiDegeneri) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const double nanD = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Degenere> casi = {
      {"nessun_punto", {}, 30, 0.95, Forma::assente, false, false},
      {"un_punto", {{1, 50}}, 30, 0.95, Forma::assente, false, false},
      {"due_punti", {{1, 50}, {2, 70}}, 30, 0.95, Forma::assente, true, false},
      {"x_tutte_uguali", {{2, 50}, {2, 70}, {2, 90}}, 30, 0.95, Forma::assente, false, false},
      {"punto_infinito", {{1, 50}, {inf, 70}, {3, 90}}, 30, 0.95, Forma::assente, false, false},
      {"punto_nan", {{1, 50}, {2, nan}, {3, 90}}, 30, 0.95, Forma::assente, false, false},
      {"livello_zero", {{1, 52}, {2, 68}, {3, 91}}, 30, 0.0, Forma::assente, true, true},
      {"livello_uno", {{1, 52}, {2, 68}, {3, 91}}, 30, 1.0, Forma::assente, true, true},
      {"livello_negativo", {{1, 52}, {2, 68}, {3, 91}}, 30, -0.5, Forma::assente, true, true},
      {"livello_nan", {{1, 52}, {2, 68}, {3, 91}}, 30, nanD, Forma::assente, true, true},
      // The cost line parallel to the revenue line through every point.
      {"parallele_senza_errore",
       {{1, 50}, {2, 70}, {3, 90}, {4, 110}},
       20,
       0.95,
       Forma::assente,
       true,
       true},
  };
  for (const Degenere& c : casi) {
    SCOPED_TRACE(c.nome);
    const Analisi a = analizza(c.punti, c.prezzo, c.livello);
    EXPECT_EQ(a.intervallo.forma, c.forma);
    EXPECT_FALSE(a.intervallo.motivo.empty());
    EXPECT_EQ(a.pendenza.valore.has_value(), c.retta);
    EXPECT_EQ(a.intercetta.valore.has_value(), c.retta);
    EXPECT_EQ(a.erroreStandardPendenza.valore.has_value(), c.errori);
    EXPECT_EQ(a.erroreStandardIntercetta.valore.has_value(), c.errori);
    EXPECT_EQ(a.erroreStandardResiduo.valore.has_value(), c.errori);
    EXPECT_EQ(a.gradiDiLiberta,
              std::max<std::int32_t>(static_cast<std::int32_t>(c.punti.size()) - 2, 0));
    ogniMisuraFinitaOSpiegata(a);
  }
}

// Student's t where it has a closed form, at levels from the smallest double
// to the largest below 1: with q = (1 − L)/2 in double, as the upper tail's
// quantile is asked for, df = 1 gives t = tan(π(½ − q)) = 1/tan(πq) and
// df = 2 gives t = (1 − 2q)/√(2q(1 − q)), here in long double, each in its
// well-conditioned form. A level close to 1 keeps its tail, to the last
// digits: 1 − q formed in double would round it away. Near a level of 0, q
// is ½ less a few units of its last place, and t is exact to 1e-15 at most.
TEST(Fieller, QuantileTComeLeFormeChiuse) {
  const long double pi = 3.141592653589793238462643383279502884L;
  const std::vector<punto> tre{{1, 52}, {2, 68}, {3, 91}};                // df = 1
  const std::vector<punto> quattro{{1, 52}, {2, 68}, {3, 91}, {4, 109}};  // df = 2
  for (const double livello : {std::numeric_limits<double>::denorm_min(), 1e-300, 1e-17, 1e-10, 0.1,
                               0.5, 0.9, 0.95, 0.99, 0.999999, 0.999999999999, 0.999999999999999,
                               0.9999999999999999, std::nextafter(1.0, 0.0)}) {
    SCOPED_TRACE(livello);
    const double q = (1 - livello) / 2;
    const long double ql = q, mezzoMenoQ = 0.5L - ql;
    const long double attesi[] = {ql < 0.25L ? 1 / std::tan(pi * ql) : std::tan(pi * mezzoMenoQ),
                                  2 * mezzoMenoQ / std::sqrt(2 * ql * (1 - ql))};
    for (int df = 1; df <= 2; ++df) {
      SCOPED_TRACE(df);
      const Analisi a = analizza(df == 1 ? tre : quattro, 30, livello);
      ASSERT_EQ(a.gradiDiLiberta, df);
      ASSERT_TRUE(a.intervallo.quantileT.valore) << a.intervallo.quantileT.motivo;
      const long double t = *a.intervallo.quantileT.valore, atteso = attesi[df - 1];
      EXPECT_LE(std::fabs(t - atteso), 1e-13L * atteso + 1e-15L) << t << " for " << atteso;
    }
  }
}

TEST(Fieller, SenzaErroreResiduoLIntervalloEIlPunto) {
  // The worked example lies on y = 20x + 30: at the price 30 the break-even is 3.
  const Analisi a = analizza(std::vector<punto>{{1, 50}, {2, 70}, {3, 90}, {4, 110}}, 30);
  EXPECT_EQ(*a.r2.valore, 1);
  EXPECT_EQ(*a.erroreStandardResiduo.valore, 0);
  EXPECT_EQ(*a.erroreStandardPendenza.valore, 0);
  EXPECT_EQ(*a.erroreStandardIntercetta.valore, 0);
  EXPECT_EQ(*a.pareggio.valore, 3);
  EXPECT_EQ(a.intervallo.forma, Forma::limitato);
  EXPECT_EQ(a.intervallo.inferiore, 3);
  EXPECT_EQ(a.intervallo.superiore, 3);
}

TEST(Fieller, YTutteUgualiLasciaR2SenzaValore) {
  const Analisi a = analizza(std::vector<punto>{{1, 40}, {2, 40}, {3, 40}}, 30);
  EXPECT_FALSE(a.r2.valore);
  EXPECT_FALSE(a.r2.motivo.empty());
  EXPECT_EQ(*a.pendenza.valore, 0);
  EXPECT_EQ(*a.intercetta.valore, 40);
  EXPECT_EQ(a.intervallo.forma, Forma::limitato);  // no error: the point 40/30
  EXPECT_DOUBLE_EQ(a.intervallo.inferiore, 40.0 / 30);
}

TEST(Fieller, ValoriEstremiRestanoFiniti) {
  // Spreads near float's limits: whatever is beyond double is missing, not NaN.
  const float grande = std::numeric_limits<float>::max();
  const float minimo = std::numeric_limits<float>::denorm_min();
  const std::vector<std::vector<punto>> insiemi = {
      {{minimo, grande}, {2 * minimo, -grande}, {3 * minimo, grande}},
      {{-grande, minimo}, {0, grande}, {grande, -grande}, {1, 0}},
      {{minimo, 0}, {2 * minimo, minimo}, {4 * minimo, 0}, {5 * minimo, grande}},
  };
  for (const auto& punti : insiemi) {
    for (const std::int16_t prezzo : {std::int16_t{0}, std::int16_t{32767}, std::int16_t{-32768}}) {
      const Analisi a = analizza(punti, prezzo);
      ogniMisuraFinitaOSpiegata(a);
      if (a.intervallo.forma == Forma::limitato ||
          a.intervallo.forma == Forma::rettaMenoIntervallo) {
        EXPECT_TRUE(std::isfinite(a.intervallo.inferiore));
        EXPECT_TRUE(std::isfinite(a.intervallo.superiore));
      } else {
        EXPECT_FALSE(a.intervallo.motivo.empty());
      }
    }
  }
}

}  // namespace
}  // namespace pareggio
