// Each arithmetic fault ends the process with its message and status 1;
// what is no fault goes on with the rounded result.
#include "stats/guasto.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "stats/regressione.h"

namespace pareggio {
namespace {

constexpr float FMAX = std::numeric_limits<float>::max();

void equilibrio(float mediaX, float mediaY, float varX, float covarXY, std::int16_t n,
                float prezzo) {
  float x = 0;
  float y = 0;
  CalcolaPuntoDiEquilibrio(&x, &y, mediaX, mediaY, varX, covarXY, n, prezzo);
}

void varianze(float mediax, float mediaqx, std::int16_t n) {
  float v = 0;
  float c = 0;
  CalcolaVarianze(v, c, mediax, mediax, mediaqx, mediaqx, n);
}

class Guasti : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Guasti, Divisioni) {
  EXPECT_EXIT(dividi(0, 0), testing::ExitedWithCode(1), "^Floating point error: Domain\\.\n$");
  EXPECT_EXIT(dividi(1, 0), testing::ExitedWithCode(1), "^Floating point error: Divide by 0\\.\n$");
  EXPECT_EXIT(dividi(-1e-30L, -0.0L), testing::ExitedWithCode(1),
              "^Floating point error: Divide by 0\\.\n$");
  EXPECT_EQ(dividi(0, 5), 0);
  EXPECT_EQ(dividi(1, 3), 1.0L / 3);
}

TEST_F(Guasti, MemorizzaAlConfineDellOverflow) {
  // Half an ulp above FLT_MAX rounds to infinity (the tie goes to the even
  // 2^128); anything below rounds to FLT_MAX.
  const long double soglia = std::ldexp(1.0L, 128) - std::ldexp(1.0L, 103);
  EXPECT_EXIT(memorizza(soglia), testing::ExitedWithCode(1),
              "^Floating point error: Overflow\\.\n$");
  EXPECT_EXIT(memorizza(-soglia), testing::ExitedWithCode(1),
              "^Floating point error: Overflow\\.\n$");
  EXPECT_EXIT(memorizza(1e20L * 1e20L), testing::ExitedWithCode(1),
              "^Floating point error: Overflow\\.\n$");
  EXPECT_EQ(memorizza(std::nextafter(soglia, 0.0L)), FMAX);
  EXPECT_EQ(memorizza(-std::nextafter(soglia, 0.0L)), -FMAX);
  EXPECT_EQ(memorizza(FMAX), FMAX);
}

TEST_F(Guasti, UnderflowEDenormaliProseguono) {
  EXPECT_EQ(memorizza(1e-50L), 0.0f);
  const float denormale = std::numeric_limits<float>::denorm_min();
  EXPECT_EQ(memorizza(denormale), denormale);
  EXPECT_EQ(memorizza(0.1L), 0.1f);
  EXPECT_EQ(dividi(1, denormale), 1.0L / denormale);
}

TEST_F(Guasti, LaPuliziaVienePrimaDelMessaggio) {
  EXPECT_EXIT(
      {
        impostaPulizia([]() noexcept { ::write(2, "pulito\n", 7); });
        erroreVirgolaMobile(Guasto::overflow);
      },
      testing::ExitedWithCode(1), "^pulito\nFloating point error: Overflow\\.\n$");
}

// The three faults as the statistics meet them.
TEST_F(Guasti, NeiCalcoli) {
  float sx = 0, sy = 0, sxx = 0, sxy = 0;
  // x = 1e20 fits a float, its square does not.
  EXPECT_EXIT(accumulaSomme(sx, sy, sxx, sxy, 1e20f, 5), testing::ExitedWithCode(1),
              "^Floating point error: Overflow\\.\n$");
  // One point: variance and covariance exactly 0, the break-even is 0/0.
  EXPECT_EXIT(equilibrio(1, 50, 0, 0, 1, 30), testing::ExitedWithCode(1),
              "^Floating point error: Domain\\.\n$");
  // The price equal to the slope 20 of the worked example.
  EXPECT_EXIT(equilibrio(10, 320, 1.25f, 25, 4, 20), testing::ExitedWithCode(1),
              "^Floating point error: Divide by 0\\.\n$");
  // A zero variance with a covariance left over by rounding.
  EXPECT_EXIT(pendenza(0, 1e-7f), testing::ExitedWithCode(1),
              "^Floating point error: Divide by 0\\.\n$");
  EXPECT_EXIT(intercetta(1, 1, 0, 0, 1), testing::ExitedWithCode(1),
              "^Floating point error: Domain\\.\n$");
  // No point at all: 0/0 in the variance.
  EXPECT_EXIT(varianze(0, 0, 0), testing::ExitedWithCode(1), "^Floating point error: Domain\\.\n$");
  // A break-even x, or its y, beyond the float range overflows when stored.
  EXPECT_EXIT(equilibrio(3e38f, 0, 1e-5f, 1e-5f, 1, 0.5f), testing::ExitedWithCode(1),
              "^Floating point error: Overflow\\.\n$");
  EXPECT_EXIT(equilibrio(3e38f, 0, 0, 1, 1, 2), testing::ExitedWithCode(1),
              "^Floating point error: Overflow\\.\n$");
}

}  // namespace
}  // namespace pareggio
