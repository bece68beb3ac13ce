// The software extended format against the x87 itself, to the bit, on
// arbitrary operands: every operation the program's arithmetic uses.
//
// Input: records of 21 bytes, an operation then two operands of ten bytes
// each (significand then sign and exponent, made canonical); a conversion
// from float, double or int32 takes its operand from the first bytes.
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "stats/esteso80.h"
#include "x87.h"

namespace {

using pareggio::Esteso80;

// The first byte of a record modulo quante picks the operation, so quante stays last and each
// value before it has a case in prova. With quante at 16, a byte of 18 selects 2, prodotto.
// Reordering the values changes what a saved input tests.
enum Operazione : std::uint8_t {
  somma,
  differenza,
  prodotto,
  quoziente,
  confronto,
  inFloat,
  inDouble,
  daFloat,
  daDouble,
  daInt32,
  inInt32,
  inInt16,
  piuPiccolo,
  piuGrande,
  opposto,
  modulo,
  quante
};

// Aborting is how a mismatch reaches libFuzzer as a crash. The conversions from float, double and
// int32 also print a and b, though neither is the value they converted.
[[noreturn]] void diverso(const char* cosa, Esteso80 a, Esteso80 b) {
  std::fprintf(stderr, "%s: a = %016llx %04x, b = %016llx %04x\n", cosa,
               static_cast<unsigned long long>(a.significando()), a.segnoEsponente(),
               static_cast<unsigned long long>(b.significando()), b.segnoEsponente());
  std::abort();
}

// Compares representations, since == would take +0 and -0 as equal and a NaN as different from
// itself.
void confronta(const char* cosa, Esteso80 atteso, Esteso80 ottenuto, Esteso80 a, Esteso80 b) {
  if (!pareggio::stessiBit(atteso, ottenuto)) diverso(cosa, a, b);
}

// For float and double, which have no padding; the padding bytes of a long double would make
// memcmp unreliable.
template <typename T>
bool stessiBitDi(T x, T y) {
  return std::memcmp(&x, &y, sizeof x) == 0;
}

// The C library's own: the compiler may swap the operands of std::fmin,
// which changes which of two equal zeros comes back.
long double (*volatile fminl)(long double, long double) = ::fminl;
long double (*volatile fmaxl)(long double, long double) = ::fmaxl;

// Maps to the same codes as ordineNativo: -1, 0, 1, and 2 for unordered.
int ordine(std::partial_ordering o) {
  if (o == std::partial_ordering::unordered) return 2;
  return o < 0 ? -1 : o > 0;
}

// A NaN operand fails all three comparisons and falls through to 2.
int ordineNativo(long double x, long double y) {
  if (x < y) return -1;
  if (x > y) return 1;
  if (x == y) return 0;
  return 2;
}

void prova(const std::uint8_t* d) {
  std::uint64_t m1, m2;
  std::uint16_t e1, e2;
  // Copied with memcpy because a 21-byte record leaves its fields unaligned.
  std::memcpy(&m1, d + 1, 8);
  std::memcpy(&e1, d + 9, 2);
  std::memcpy(&m2, d + 11, 8);
  std::memcpy(&e2, d + 19, 2);
  // Both sides start from the same canonical operand: x and y are made from a and b, not from the
  // raw bytes.
  const Esteso80 a = pareggio::canonico(m1, e1);
  const Esteso80 b = pareggio::canonico(m2, e2);
  const long double x = pareggio::comeNativo(a);
  const long double y = pareggio::comeNativo(b);
  using pareggio::daNativo;
  switch (d[0] % quante) {
    case somma: confronta("+", daNativo(x + y), a + b, a, b); break;
    case differenza: confronta("-", daNativo(x - y), a - b, a, b); break;
    case prodotto: confronta("*", daNativo(x * y), a * b, a, b); break;
    case quoziente: confronta("/", daNativo(x / y), a / b, a, b); break;
    case confronto:
      if (ordine(a <=> b) != ordineNativo(x, y) || (a == b) != (x == y)) diverso("<=>", a, b);
      break;
    case inFloat:
      if (!stessiBitDi(static_cast<float>(a), static_cast<float>(x))) diverso("float", a, b);
      break;
    case inDouble:
      if (!stessiBitDi(static_cast<double>(a), static_cast<double>(x))) diverso("double", a, b);
      break;
    case daFloat: {
      // Taken from the raw bytes, so any bit pattern can occur, NaNs and subnormals included.
      float f;
      std::memcpy(&f, d + 1, sizeof f);
      confronta("da float", daNativo(static_cast<long double>(f)), Esteso80(f), a, b);
      break;
    }
    case daDouble: {
      double g;
      std::memcpy(&g, d + 1, sizeof g);
      confronta("da double", daNativo(static_cast<long double>(g)), Esteso80(g), a, b);
      break;
    }
    case daInt32: {
      std::int32_t i;
      std::memcpy(&i, d + 1, sizeof i);
      confronta("da int32", daNativo(static_cast<long double>(i)), Esteso80(i), a, b);
      break;
    }
    case inInt32:
      // A plain C++ cast of a NaN or an out-of-range value is undefined, so the expected result
      // comes from troncaX87.
      if (static_cast<std::int32_t>(a) != pareggio::troncaX87(x)) diverso("int32", a, b);
      break;
    case inInt16:
      if (static_cast<std::int16_t>(a) != pareggio::troncaX87Corto(x)) diverso("int16", a, b);
      break;
    case piuPiccolo: confronta("fmin", daNativo(fminl(x, y)), minimo(a, b), a, b); break;
    case piuGrande: confronta("fmax", daNativo(fmaxl(x, y)), massimo(a, b), a, b); break;
    case opposto: confronta("-x", daNativo(-x), -a, a, b); break;
    case modulo:
      confronta("fabs", daNativo(std::fabs(x)), assoluto(a), a, b);
      if (finito(a) != static_cast<bool>(std::isfinite(x))) diverso("isfinite", a, b);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  constexpr std::size_t RECORD = 21;
  // A short tail is ignored: 50 bytes give records at 0 and 21, and the last 8 go unused.
  for (std::size_t i = 0; i + RECORD <= n; i += RECORD) prova(dati + i);
  return 0;
}
