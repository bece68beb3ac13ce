// The software extended format gives the x87's bits: the cases where a
// rounding is easy to get wrong, then many operations on values such as
// the program forms (floats widened, their sums, products and quotients).
#include "stats/esteso80.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "x87.h"

namespace pareggio {
namespace {

// Renders a value as its 64-bit significand and its sign and exponent word, in hex: 1 gives
// "8000000000000000 3fff". Comparing these strings rather than the numbers lets a NaN match a NaN
// with the same bits and tells -0 from +0, and a failure prints both patterns.
std::string bit(Esteso80 v) {
  char testo[32];
  std::snprintf(testo, sizeof testo, "%016llx %04x",
                static_cast<unsigned long long>(v.significando()), v.segnoEsponente());
  return testo;
}

std::string bit(long double v) { return bit(daNativo(v)); }

// Two operands and no expected results: the tests compute those at run time with the native long
// double.
struct Caso {
  const char* nome;
  long double a, b;
};

constexpr long double MIN_NORMALE = LDBL_MIN;
constexpr long double MIN_DENORMALE = LDBL_TRUE_MIN;
const long double NAN_Q = std::numeric_limits<long double>::quiet_NaN();
const long double INF = std::numeric_limits<long double>::infinity();

// Some rows traced: 1 + 2^-64 lies halfway between 1 and its successor 1 + 2^-63, so the tie goes
// to the even 1. (1 + 2^-63) + -1 cancels down to 2^-63. LDBL_MAX + LDBL_MAX overflows to
// infinity. 0x1.ffffffp127 is 2^128 - 2^103, the tie at which a float becomes infinite. The
// covariance row holds 700 - 200 = 500 and 7.5 - 6.25 = 1.25.
const Caso casi[] = {
    {"un terzo", 1, 3},
    {"pari sotto la metà", 1, 0x1p-64L},
    {"pari alla metà, arrotonda al pari", 1, 0x1p-64L + 0x1p-130L},
    {"cancellazione", 1 + 0x1p-63L, -1},
    {"x - x", 12.5L, 12.5L},
    {"riporto oltre il significando", LDBL_MAX, LDBL_MAX},
    {"verso i denormali", MIN_NORMALE, 3},
    {"denormale minimo", MIN_DENORMALE, MIN_DENORMALE},
    {"denormale e normale", MIN_DENORMALE * 12345, MIN_NORMALE},
    {"lontanissimi", 1e4000L, 1e-4000L},
    {"zeri di segno opposto", -0.0L, 0.0L},
    {"zero e numero", 0.0L, -7.25L},
    {"infiniti", INF, -INF},
    {"infinito e zero", INF, 0.0L},
    {"NaN e numero", NAN_Q, 2},
    {"NaN di segno opposto", -NAN_Q, NAN_Q},
    {"soglia del float", 0x1.ffffffp127L, 0x1p-40L},
    {"somme del rapporto", 4.0L, 10.0L},
    {"covarianza", 2800.0L / 4 - 10.0L * 320 / 16, 30.0L / 4 - 100.0L / 16},
};

TEST(Esteso80, OperazioniComeLaX87) {
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const Esteso80 a = daNativo(c.a), b = daNativo(c.b);
    EXPECT_EQ(bit(a + b), bit(c.a + c.b));
    EXPECT_EQ(bit(a - b), bit(c.a - c.b));
    // Subtraction and division run in both orders, since swapping the operands changes the sign or
    // the quotient and brings other roundings into play.
    EXPECT_EQ(bit(b - a), bit(c.b - c.a));
    EXPECT_EQ(bit(a * b), bit(c.a * c.b));
    EXPECT_EQ(bit(a / b), bit(c.a / c.b));
    EXPECT_EQ(bit(b / a), bit(c.b / c.a));
    EXPECT_EQ(a < b, c.a < c.b);
    EXPECT_EQ(a == b, c.a == c.b);
    EXPECT_EQ(a > b, c.a > c.b);
    // With a NaN operand all four comparisons must be false, so <= cannot be had by negating >.
    EXPECT_EQ(a <= b, c.a <= c.b);
  }
}

TEST(Esteso80, ConversioniComeLaX87) {
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The quotient usually fills all 64 bits of the significand, as 1/3 does, so narrowing it to
    // float or double really has to round.
    for (const long double v : {c.a, c.b, c.a / c.b}) {
      const Esteso80 e = daNativo(v);
      const float f = static_cast<float>(e);
      const double d = static_cast<double>(e);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(f),
                std::bit_cast<std::uint32_t>(static_cast<float>(v)));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(d),
                std::bit_cast<std::uint64_t>(static_cast<double>(v)));
      // A C++ cast of an out-of-range long double to an integer is undefined, so the expected
      // value comes from troncaX87 and not from a plain cast.
      EXPECT_EQ(static_cast<std::int32_t>(e), troncaX87(v));
      EXPECT_EQ(static_cast<std::int16_t>(e), troncaX87Corto(v));
      EXPECT_EQ(bit(Esteso80(f)), bit(static_cast<long double>(f)));
      EXPECT_EQ(bit(Esteso80(d)), bit(static_cast<long double>(d)));
    }
  }
  // The bounds of both integer widths, and 32768 as the first value past 16 bits. INT32_MIN
  // matters because its magnitude does not fit in an int32_t.
  for (const std::int32_t i : {0, 1, -1, 32767, -32768, 32768, INT32_MAX, INT32_MIN})
    EXPECT_EQ(bit(Esteso80(i)), bit(static_cast<long double>(i))) << i;
  // Truncation toward zero, and the bounds of each integer type.
  for (const long double v : {2.99L, -2.99L, 32767.99L, -32768.99L, 32768.0L, -32769.0L,
                              2147483647.5L, -2147483648.75L, 2147483648.0L}) {
    // 32767.99 and -32768.99 still truncate into the 16-bit range, while 32768 and -32769 fall
    // outside it. 2147483647.5 still fits 32 bits and 2147483648 does not.
    EXPECT_EQ(static_cast<std::int32_t>(daNativo(v)), troncaX87(v)) << bit(v);
    EXPECT_EQ(static_cast<std::int16_t>(daNativo(v)), troncaX87Corto(v)) << bit(v);
  }
}

TEST(Esteso80, MinimoMassimoComeLaLibreria) {
  // The volatile pointers must be read at each call, which keeps the compiler from folding the
  // calls or putting its own inline code in place of the library's functions.
  long double (*volatile fminl)(long double, long double) = ::fminl;
  long double (*volatile fmaxl)(long double, long double) = ::fmaxl;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const Esteso80 a = daNativo(c.a), b = daNativo(c.b);
    EXPECT_EQ(bit(minimo(a, b)), bit(fminl(c.a, c.b)));
    // Both orders are checked because the C standard leaves open which zero comes back for -0 and
    // +0, so the result may depend on the order.
    EXPECT_EQ(bit(minimo(b, a)), bit(fminl(c.b, c.a)));
    EXPECT_EQ(bit(massimo(a, b)), bit(fmaxl(c.a, c.b)));
    EXPECT_EQ(bit(massimo(b, a)), bit(fmaxl(c.b, c.a)));
    EXPECT_EQ(bit(assoluto(a)), bit(std::fabs(c.a)));
    EXPECT_EQ(finito(a), static_cast<bool>(std::isfinite(c.a)));
  }
}

// Values like the program's: floats of every size, small counts, and the
// chains the statistics and the mapping form from them.
TEST(Esteso80, CateneDelProgramma) {
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937_64 caso(20240601);
  std::uniform_int_distribution<std::uint32_t> bitFloat;
  std::uniform_int_distribution<int> conteggio(1, 32767);
  for (int i = 0; i < 200000; ++i) {
    // Any 32-bit pattern may come up here, so x is also a denormal, an infinity or a NaN at times.
    const float x = std::bit_cast<float>(bitFloat(caso));
    // The mask clears the sign and two exponent bits, so y is never negative, infinite or NaN: it
    // is either below 2^-95 or from 2 up to just under 2^33.
    const float y = std::bit_cast<float>(bitFloat(caso) & 0x4fffffffu);
    const std::int16_t n = static_cast<std::int16_t>(conteggio(caso));
    // Widening comes before any arithmetic, so each step of the chain rounds to the 64-bit
    // significand and not to float.
    const long double nx = x, ny = y, nn = n;
    const Esteso80 ex = x, ey = y, en = n;
    const long double rn = (nx * ny + ny) / nn - nx * nx / (nn * nn);
    const Esteso80 re = (ex * ey + ey) / en - ex * ex / (en * en);
    // ASSERT stops at the first mismatch and prints its inputs, instead of reporting up to 200000
    // of them.
    ASSERT_EQ(bit(re), bit(rn)) << x << " " << y << " " << n;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(re)),
              std::bit_cast<std::uint32_t>(static_cast<float>(rn)));
    const long double mn = (nx - ny) * (639 - 50.0L) / (ny - nn) + 25;
    // The plain integers 639 and 25 also exercise the operators that mix an int with an Esteso80.
    const Esteso80 me = (ex - ey) * (639 - Esteso80{50}) / (ey - en) + 25;
    ASSERT_EQ(bit(me), bit(mn)) << x << " " << y << " " << n;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(me)),
              std::bit_cast<std::uint64_t>(static_cast<double>(mn)));
  }
}

}  // namespace
}  // namespace pareggio
