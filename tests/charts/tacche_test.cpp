// The ticks of the scale: round steps, at most ten ticks inside the range,
// none for a range with no width, and each tick's number with the step's
// decimals.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "charts/scala.h"

namespace pareggio {
namespace {

constexpr long double INF = std::numeric_limits<long double>::infinity();

struct CasoTacche {
  long double da, a;
  long double passo;
  std::int64_t primo;
  int quante, esponente;
};

// passo is the smallest of 1, 2, 5 times a power of ten with at most ten
// ticks from da to a.
const CasoTacche CASI_TACCHE[] = {
    {-1, 4, 1, -1, 6, 0},    // the worked example's x
    {-1, 110, 20, 0, 6, 1},  // its y: 5 would give 23 ticks, 10 twelve
    {-1, 9, 2, 0, 5, 0},     // a width of a power of ten: 1 gives eleven
    {0, 1, 0.2L, 0, 6, -1}, {-3, 0.5L, 0.5L, -6, 8, -1}, {-1, 1e7L, 2e6L, 0, 6, 6},
};

TEST(Tacche, PassoRotondoPrimaEQuante) {
  for (const CasoTacche& c : CASI_TACCHE) {
    const Tacche t = taccheTonde(c.da, c.a);
    SCOPED_TRACE(testing::Message() << "from " << c.da << " to " << c.a);
    EXPECT_NEAR(static_cast<double>(t.passo), static_cast<double>(c.passo),
                static_cast<double>(c.passo) * 1e-15);
    EXPECT_EQ(t.primo, c.primo);
    EXPECT_EQ(t.quante, c.quante);
    EXPECT_EQ(t.esponente, c.esponente);
    // Every tick inside the range.
    EXPECT_GE(static_cast<long double>(t.primo) * t.passo, c.da);
    EXPECT_LE(static_cast<long double>(t.primo + t.quante - 1) * t.passo, c.a);
  }
}

TEST(Tacche, NessunaSenzaAmpiezza) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  for (const auto& [da, a] :
       {std::pair{5.0L, 5.0L}, {5.0L, 1.0L}, {0.0L, INF}, {-INF, 0.0L}, {nan, 1.0L}, {0.0L, nan}})
    EXPECT_EQ(taccheTonde(da, a).quante, 0) << da << " " << a;
}

struct CasoTesto {
  int esponente;
  long double valore;
  const char* testo;
};

const CasoTesto CASI_TESTO[] = {
    {0, 20, "20"},
    {1, 20, "20"},
    {0, -1, "-1"},
    {-1, 0.2L, "0.2"},
    {-1, -0.4L, "-0.4"},
    {-3, -0.004L, "-0.004"},
    {-4, 0.0005L, "0.0005"},
    {5, 300000, "300000"},
    // From six digits or as many decimals on, the exponent form.
    {6, 2e6L, "2.0e+06"},
    {-5, 2e-5L, "2.0e-05"},
};

TEST(Tacche, TestoConIDecimaliDelPasso) {
  for (const CasoTesto& c : CASI_TESTO) {
    Tacche t;
    t.esponente = c.esponente;
    EXPECT_EQ(testoTacca(t, c.valore), c.testo) << "exponent " << c.esponente;
  }
}

}  // namespace
}  // namespace pareggio
