// The x87's 80-bit extended format in software, for a machine whose long
// double is something else (WebAssembly's is a 128-bit quad): the same
// values, and every operation rounded as the x87 rounds it with its default
// control word (64-bit precision, round to nearest even, every exception
// masked), so that the digits and pixels computed with it are those of the
// x86-64 build.
//
// Contract: each operation gives the bits the x87 instruction gives for
// the same operands, NaNs included (the "real indefinite" for an invalid
// operation, the rules of quieting and choosing between two NaNs), for
// every value this type can hold: the canonical encodings (an integer bit
// that is set exactly when the exponent is not zero). Arithmetic, the
// conversions and the comparisons never read or change the floating-point
// environment.
#pragma once

#include <bit>
// std::bit_cast is spelled __builtin_bit_cast below: not every C++ library
// this builds with has it yet, and both compilers have the builtin.
#include <compare>
#include <cstdint>

namespace pareggio {

class Esteso80 {
 public:
  constexpr Esteso80() noexcept = default;
  // Exact, as an x87 load is: every int32, float and double is a value of
  // the format.
  constexpr Esteso80(std::int32_t v) noexcept : Esteso80(daIntero(v)) {}
  constexpr Esteso80(float v) noexcept
      : Esteso80(daReale(__builtin_bit_cast(std::uint32_t, v), 23, 8)) {}
  constexpr Esteso80(double v) noexcept
      : Esteso80(daReale(__builtin_bit_cast(std::uint64_t, v), 52, 11)) {}

  // Rounded to the nearest (ties to even), to the infinity of its sign
  // beyond the range, gradually below it; a NaN keeps its sign and the top
  // of its payload and becomes quiet.
  explicit operator float() const noexcept;
  explicit operator double() const noexcept;
  // Truncated toward zero; a NaN or a value whose truncation is outside the
  // type's range gives the x87's "integer indefinite", the type's minimum.
  explicit operator std::int32_t() const noexcept;
  explicit operator std::int16_t() const noexcept;

  friend Esteso80 operator+(Esteso80 a, Esteso80 b) noexcept;
  friend Esteso80 operator-(Esteso80 a, Esteso80 b) noexcept;
  friend Esteso80 operator*(Esteso80 a, Esteso80 b) noexcept;
  friend Esteso80 operator/(Esteso80 a, Esteso80 b) noexcept;
  friend constexpr Esteso80 operator-(Esteso80 a) noexcept {
    return daBit(a.significando_, static_cast<std::uint16_t>(a.segnoEsponente_ ^ 0x8000));
  }
  Esteso80& operator+=(Esteso80 b) noexcept { return *this = *this + b; }
  Esteso80& operator-=(Esteso80 b) noexcept { return *this = *this - b; }
  Esteso80& operator*=(Esteso80 b) noexcept { return *this = *this * b; }
  Esteso80& operator/=(Esteso80 b) noexcept { return *this = *this / b; }

  // IEEE comparisons: a NaN is unordered with everything, -0 equals +0.
  friend bool operator==(Esteso80 a, Esteso80 b) noexcept;
  friend std::partial_ordering operator<=>(Esteso80 a, Esteso80 b) noexcept;

  // The maths functions of the x86-64 C library, with its results: fabsl,
  // isfinite, fminl and fmaxl (on equal operands, ±0 included, fminl gives
  // the first and fmaxl the second; a single quiet NaN yields to the other
  // operand).
  friend constexpr Esteso80 assoluto(Esteso80 a) noexcept {
    return daBit(a.significando_, static_cast<std::uint16_t>(a.segnoEsponente_ & 0x7fff));
  }
  friend constexpr bool finito(Esteso80 a) noexcept {
    return (a.segnoEsponente_ & 0x7fff) != 0x7fff;
  }
  friend Esteso80 minimo(Esteso80 a, Esteso80 b) noexcept;
  friend Esteso80 massimo(Esteso80 a, Esteso80 b) noexcept;

  // The encoding: the 64-bit significand with its integer bit, then the
  // sign and the 15-bit biased exponent, as the x87 stores them.
  static constexpr Esteso80 daBit(std::uint64_t significando,
                                  std::uint16_t segnoEsponente) noexcept {
    Esteso80 e;
    e.significando_ = significando;
    e.segnoEsponente_ = segnoEsponente;
    return e;
  }
  constexpr std::uint64_t significando() const noexcept { return significando_; }
  constexpr std::uint16_t segnoEsponente() const noexcept { return segnoEsponente_; }

 private:
  static constexpr int BIAS = 16383;

  static constexpr Esteso80 daIntero(std::int32_t v) noexcept {
    if (v == 0) return {};
    const std::uint16_t segno = v < 0 ? 0x8000 : 0;
    const std::uint64_t modulo =
        v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const int zeri = std::countl_zero(modulo);
    return daBit(modulo << zeri, static_cast<std::uint16_t>(segno | (BIAS + 63 - zeri)));
  }

  // A float or double from its bits: `frazione` bits of fraction below
  // `esponente` bits of biased exponent, below the sign.
  static constexpr Esteso80 daReale(std::uint64_t bit, int frazione, int esponente) noexcept {
    const std::uint16_t segno = (bit >> (frazione + esponente)) & 1 ? 0x8000 : 0;
    const int massimoEsp = (1 << esponente) - 1;
    const int bias = massimoEsp >> 1;
    const int e = static_cast<int>((bit >> frazione) & static_cast<std::uint64_t>(massimoEsp));
    const std::uint64_t f = bit & ((std::uint64_t{1} << frazione) - 1);
    if (e == massimoEsp) {
      // Infinity; a NaN comes in quiet, as a load quiets it.
      const std::uint64_t nan = f == 0 ? 0 : (f << (63 - frazione)) | (std::uint64_t{1} << 62);
      return daBit((std::uint64_t{1} << 63) | nan, static_cast<std::uint16_t>(segno | 0x7fff));
    }
    if (e == 0) {
      if (f == 0) return daBit(0, segno);
      // Subnormal there, normal here.
      const int zeri = std::countl_zero(f);
      return daBit(f << zeri,
                   static_cast<std::uint16_t>(segno | (BIAS + 1 - bias - frazione + 63 - zeri)));
    }
    return daBit((std::uint64_t{1} << 63) | (f << (63 - frazione)),
                 static_cast<std::uint16_t>(segno | (e - bias + BIAS)));
  }

  std::uint64_t significando_ = 0;
  std::uint16_t segnoEsponente_ = 0;
};

}  // namespace pareggio
