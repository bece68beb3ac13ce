// The x87's operations, exactly: each result is formed exactly or with a
// sticky bit below at least two guard bits, then rounded once.
#include "stats/esteso80.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace pareggio {

namespace {

// Wide enough for a product of two significands and for the guard bits.
__extension__ using u128 = unsigned __int128;

constexpr int BIAS = 16383;
constexpr std::uint16_t SEGNO = 0x8000;
constexpr std::uint16_t ESP_MAX = 0x7fff;
constexpr std::uint64_t BIT_INTERO = std::uint64_t{1} << 63;
constexpr std::uint64_t BIT_QUIETO = std::uint64_t{1} << 62;

// The x87's "real indefinite": the NaN an invalid operation gives.
constexpr Esteso80 INDEFINITO = Esteso80::daBit(BIT_INTERO | BIT_QUIETO, SEGNO | ESP_MAX);

enum class Classe { zero, finito, infinito, nan };

// A value taken apart. For a finite nonzero value it is
// significando · 2^esponente with the significand's top bit set, a
// denormal included.
struct Parti {
  Classe classe;
  bool negativo;
  std::int32_t esponente;
  std::uint64_t significando;
};

Parti scomponi(Esteso80 v) noexcept {
  const bool negativo = (v.segnoEsponente() & SEGNO) != 0;
  const int e = v.segnoEsponente() & ESP_MAX;
  const std::uint64_t m = v.significando();
  if (e == ESP_MAX) return {(m << 1) == 0 ? Classe::infinito : Classe::nan, negativo, 0, m};
  if (m == 0) return {Classe::zero, negativo, 0, 0};
  // A denormal has the exponent of the smallest normal.
  const int zeri = std::countl_zero(m);
  return {Classe::finito, negativo, (e == 0 ? 1 : e) - BIAS - 63 - zeri, m << zeri};
}

constexpr Esteso80 infinito(bool negativo) noexcept {
  return Esteso80::daBit(BIT_INTERO, static_cast<std::uint16_t>((negativo ? SEGNO : 0) | ESP_MAX));
}

constexpr Esteso80 zero(bool negativo) noexcept { return Esteso80::daBit(0, negativo ? SEGNO : 0); }

// Shifts right, folding every bit shifted out into the lowest bit kept.
u128 spostaConResto(u128 v, int n) noexcept {
  if (n <= 0) return v;
  if (n >= 128) return v != 0;
  return (v >> n) | ((v & ((u128{1} << n) - 1)) != 0);
}

// The value sig · 2^esp (sig nonzero, with a sticky lowest bit where the
// value is not exact), rounded to the format to the nearest, ties to even.
Esteso80 arrotonda(bool negativo, std::int32_t esp, u128 sig) noexcept {
  const int zeri = sig >> 64 ? std::countl_zero(static_cast<std::uint64_t>(sig >> 64))
                             : 64 + std::countl_zero(static_cast<std::uint64_t>(sig));
  sig <<= zeri;
  esp -= zeri;
  // Now 2^127 <= sig < 2^128; the biased exponent of the result, before
  // rounding, for a 64-bit significand:
  std::int32_t e = esp + 127 + BIAS;
  int scarto = 64;  // the bits of sig below the significand
  if (e <= 0) {
    // Below the normal range: fewer bits, the exponent of the smallest
    // normal, encoded as zero.
    scarto += 1 - e;
    e = 0;
  }
  std::uint64_t q;
  u128 resto;
  if (scarto >= 129) {
    q = 0;
    resto = 1;  // below half of the smallest denormal
    scarto = 128;
  } else if (scarto == 128) {
    q = 0;
    resto = sig;
  } else {
    q = static_cast<std::uint64_t>(sig >> scarto);
    resto = sig & ((u128{1} << scarto) - 1);
  }
  const u128 meta = u128{1} << (scarto - 1);
  if (resto > meta || (resto == meta && (q & 1))) {
    ++q;
    if (q == 0) {  // carried out of the significand
      q = BIT_INTERO;
      ++e;
    }
  }
  // A denormal that rounded up into the normal range.
  if (e == 0 && (q & BIT_INTERO)) e = 1;
  if (e >= ESP_MAX) return infinito(negativo);
  if (q == 0) return zero(negativo);
  return Esteso80::daBit(q, static_cast<std::uint16_t>((negativo ? SEGNO : 0) | e));
}

bool segnalante(const Parti& p) noexcept {
  return p.classe == Classe::nan && !(p.significando & BIT_QUIETO);
}

Esteso80 quietata(Esteso80 v) noexcept {
  return Esteso80::daBit(v.significando() | BIT_QUIETO, v.segnoEsponente());
}

// The NaN an operation on a NaN gives: a quiet one before a signalling one,
// of two alike the larger significand, and on a tie the positive one.
Esteso80 nanRisultato(Esteso80 a, const Parti& pa, Esteso80 b, const Parti& pb) noexcept {
  if (pa.classe != Classe::nan) return quietata(b);
  if (pb.classe != Classe::nan) return quietata(a);
  const bool sa = segnalante(pa), sb = segnalante(pb);
  if (sa != sb) return quietata(sa ? b : a);
  const std::uint64_t ma = pa.significando | BIT_QUIETO, mb = pb.significando | BIT_QUIETO;
  if (ma != mb) return quietata(ma > mb ? a : b);
  return quietata(pa.negativo ? b : a);
}

Esteso80 somma(Esteso80 a, Esteso80 b, bool sottrai) noexcept {
  Parti pa = scomponi(a);
  Parti pb = scomponi(b);
  if (pa.classe == Classe::nan || pb.classe == Classe::nan) return nanRisultato(a, pa, b, pb);
  pb.negativo ^= sottrai;
  if (pa.classe == Classe::infinito || pb.classe == Classe::infinito) {
    if (pa.classe == Classe::infinito && pb.classe == Classe::infinito)
      return pa.negativo == pb.negativo ? infinito(pa.negativo) : INDEFINITO;
    return infinito(pa.classe == Classe::infinito ? pa.negativo : pb.negativo);
  }
  if (pb.classe == Classe::zero) {
    if (pa.classe == Classe::zero) return zero(pa.negativo && pb.negativo);
    return a;
  }
  if (pa.classe == Classe::zero) return sottrai ? -b : b;
  // |a| >= |b| from here on.
  if (pa.esponente < pb.esponente ||
      (pa.esponente == pb.esponente && pa.significando < pb.significando))
    std::swap(pa, pb);
  const u128 grande = u128{pa.significando} << 63;
  const u128 piccolo = spostaConResto(u128{pb.significando} << 63, pa.esponente - pb.esponente);
  if (pa.negativo == pb.negativo)
    return arrotonda(pa.negativo, pa.esponente - 63, grande + piccolo);
  const u128 differenza = grande - piccolo;
  if (differenza == 0) return zero(false);
  return arrotonda(pa.negativo, pa.esponente - 63, differenza);
}

// A quiet NaN alone yields to the other operand in fminl and fmaxl; any
// other NaN goes through an addition, as the C library's code does.
bool sceltaConNan(Esteso80 a, Esteso80 b, Esteso80& scelto) noexcept {
  const Parti pa = scomponi(a), pb = scomponi(b);
  if (pa.classe != Classe::nan && pb.classe != Classe::nan) return false;
  if (pa.classe == Classe::nan && pb.classe != Classe::nan && !segnalante(pa)) scelto = b;
  else if (pb.classe == Classe::nan && pa.classe != Classe::nan && !segnalante(pb)) scelto = a;
  else scelto = a + b;
  return true;
}

// Truncated toward zero into `bit` bits; the type's minimum outside them.
std::int64_t tronca(Esteso80 v, int bit) noexcept {
  const std::int64_t minimoIntero = -(std::int64_t{1} << (bit - 1));
  const Parti p = scomponi(v);
  if (p.classe == Classe::zero) return 0;
  if (p.classe != Classe::finito) return minimoIntero;
  if (p.esponente <= -64) return 0;
  // The value is below 2^(esponente + 64).
  if (p.esponente + 64 > bit) return minimoIntero;
  const std::uint64_t modulo =
      p.esponente >= 0 ? p.significando << p.esponente : p.significando >> -p.esponente;
  const std::uint64_t limite = std::uint64_t{1} << (bit - 1);
  if (p.negativo) return modulo > limite ? minimoIntero : -static_cast<std::int64_t>(modulo);
  return modulo >= limite ? minimoIntero : static_cast<std::int64_t>(modulo);
}

// Rounded into a binary format of `frazione` fraction bits and `esponente`
// exponent bits, as a store from the x87 rounds.
std::uint64_t inReale(Esteso80 v, int frazione, int esponente) noexcept {
  const Parti p = scomponi(v);
  const std::uint64_t segno = std::uint64_t{p.negativo} << (frazione + esponente);
  const std::uint64_t massimoEsp = (std::uint64_t{1} << esponente) - 1;
  const std::int32_t bias = static_cast<std::int32_t>(massimoEsp >> 1);
  switch (p.classe) {
    case Classe::zero: return segno;
    case Classe::infinito: return segno | (massimoEsp << frazione);
    case Classe::nan:
      return segno | (massimoEsp << frazione) | (std::uint64_t{1} << (frazione - 1)) |
             ((p.significando << 1) >> (64 - frazione));
    case Classe::finito: break;
  }
  // The value is significando · 2^esponente, 2^63 <= significando.
  std::int32_t e = p.esponente + 63 + bias;  // biased, before rounding
  int scarto = 63 - frazione;
  if (e <= 0) {
    scarto += 1 - e;
    e = 0;
  }
  std::uint64_t q;
  std::uint64_t resto;
  std::uint64_t meta;
  if (scarto >= 65) {
    q = 0;
    resto = 1;
    meta = 2;
  } else if (scarto == 64) {
    q = 0;
    resto = p.significando;
    meta = BIT_INTERO;
  } else {
    q = p.significando >> scarto;
    resto = p.significando & ((std::uint64_t{1} << scarto) - 1);
    meta = std::uint64_t{1} << (scarto - 1);
  }
  if (resto > meta || (resto == meta && (q & 1))) ++q;
  // q holds the integer bit; a carry into the next power of two is the
  // next exponent, and a denormal that reached it is the smallest normal.
  const std::uint64_t intero = std::uint64_t{1} << frazione;
  if (q >> (frazione + 1)) {
    q >>= 1;
    ++e;
  } else if (e == 0 && (q & intero)) {
    e = 1;
  }
  if (static_cast<std::uint64_t>(e) >= massimoEsp) return segno | (massimoEsp << frazione);
  return segno | (static_cast<std::uint64_t>(e) << frazione) | (q & (intero - 1));
}

}  // namespace

Esteso80 operator+(Esteso80 a, Esteso80 b) noexcept { return somma(a, b, false); }
Esteso80 operator-(Esteso80 a, Esteso80 b) noexcept { return somma(a, b, true); }

Esteso80 operator*(Esteso80 a, Esteso80 b) noexcept {
  const Parti pa = scomponi(a), pb = scomponi(b);
  if (pa.classe == Classe::nan || pb.classe == Classe::nan) return nanRisultato(a, pa, b, pb);
  const bool negativo = pa.negativo != pb.negativo;
  if (pa.classe == Classe::infinito || pb.classe == Classe::infinito) {
    if (pa.classe == Classe::zero || pb.classe == Classe::zero) return INDEFINITO;
    return infinito(negativo);
  }
  if (pa.classe == Classe::zero || pb.classe == Classe::zero) return zero(negativo);
  return arrotonda(negativo, pa.esponente + pb.esponente, u128{pa.significando} * pb.significando);
}

Esteso80 operator/(Esteso80 a, Esteso80 b) noexcept {
  const Parti pa = scomponi(a), pb = scomponi(b);
  if (pa.classe == Classe::nan || pb.classe == Classe::nan) return nanRisultato(a, pa, b, pb);
  const bool negativo = pa.negativo != pb.negativo;
  if (pa.classe == Classe::infinito)
    return pb.classe == Classe::infinito ? INDEFINITO : infinito(negativo);
  if (pb.classe == Classe::infinito) return zero(negativo);
  if (pb.classe == Classe::zero) return pa.classe == Classe::zero ? INDEFINITO : infinito(negativo);
  if (pa.classe == Classe::zero) return zero(negativo);
  // Two steps of long division give 127 or 128 quotient bits; what is
  // left makes the sticky bit.
  const u128 dividendo = u128{pa.significando} << 63;
  const u128 alto = dividendo / pb.significando;
  const u128 resto = dividendo % pb.significando;
  const u128 basso = (resto << 64) / pb.significando;
  const bool esatto = (resto << 64) % pb.significando == 0;
  return arrotonda(negativo, pa.esponente - pb.esponente - 63 - 64, (alto << 64) | basso | !esatto);
}

bool operator==(Esteso80 a, Esteso80 b) noexcept { return (a <=> b) == 0; }

std::partial_ordering operator<=>(Esteso80 a, Esteso80 b) noexcept {
  const Parti pa = scomponi(a), pb = scomponi(b);
  if (pa.classe == Classe::nan || pb.classe == Classe::nan) return std::partial_ordering::unordered;
  if (pa.classe == Classe::zero && pb.classe == Classe::zero)
    return std::partial_ordering::equivalent;
  // Sign and magnitude: the encoding orders the magnitudes.
  const auto modulo = [](Esteso80 v) {
    return (u128{static_cast<std::uint16_t>(v.segnoEsponente() & ESP_MAX)} << 64) |
           v.significando();
  };
  const bool na = pa.classe != Classe::zero && pa.negativo;
  const bool nb = pb.classe != Classe::zero && pb.negativo;
  if (na != nb) return na ? std::partial_ordering::less : std::partial_ordering::greater;
  const u128 ma = modulo(a), mb = modulo(b);
  if (ma == mb) return std::partial_ordering::equivalent;
  return (ma < mb) != na ? std::partial_ordering::less : std::partial_ordering::greater;
}

Esteso80 minimo(Esteso80 a, Esteso80 b) noexcept {
  Esteso80 scelto;
  if (sceltaConNan(a, b, scelto)) return scelto;
  return b < a ? b : a;
}

Esteso80 massimo(Esteso80 a, Esteso80 b) noexcept {
  Esteso80 scelto;
  if (sceltaConNan(a, b, scelto)) return scelto;
  return a > b ? a : b;
}

Esteso80::operator float() const noexcept {
  return __builtin_bit_cast(float, static_cast<std::uint32_t>(inReale(*this, 23, 8)));
}

Esteso80::operator double() const noexcept {
  return __builtin_bit_cast(double, inReale(*this, 52, 11));
}

Esteso80::operator std::int32_t() const noexcept {
  return static_cast<std::int32_t>(tronca(*this, 32));
}

Esteso80::operator std::int16_t() const noexcept {
  return static_cast<std::int16_t>(tronca(*this, 16));
}

}  // namespace pareggio
