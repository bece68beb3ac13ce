#include "png/deflate_righe.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace pareggio {

namespace {

// The format's window: no match may reach farther back.
constexpr std::size_t FINESTRA = 32768;
constexpr std::size_t LUNGHEZZA_MIN = 3, LUNGHEZZA_MAX = 258;

using Codice = DeflateRighe::Codice;

// Huffman codes go out from their most significant bit, the stream from
// the least: a code is stored reversed.
constexpr std::uint32_t rovescia(std::uint32_t codice, std::uint32_t quanti) {
  std::uint32_t r = 0;
  for (std::uint32_t i = 0; i < quanti; ++i, codice >>= 1) r = r << 1 | (codice & 1u);
  return r;
}

// The fixed literal/length code (RFC 1951, 3.2.6).
constexpr std::array<Codice, 288> LETTERALI = [] {
  std::array<Codice, 288> t{};
  for (std::uint32_t v = 0; v < 288; ++v) {
    if (v < 144) t[v] = {rovescia(0x30 + v, 8), 8};
    else if (v < 256) t[v] = {rovescia(0x190 + v - 144, 9), 9};
    else if (v < 280) t[v] = {rovescia(v - 256, 7), 7};
    else t[v] = {rovescia(0xC0 + v - 280, 8), 8};
  }
  return t;
}();

constexpr std::uint32_t FINE_DEL_BLOCCO = 256;

// Each match length with its code and extra bits, ready to go out. 258 has
// a code of its own (285); 284's extra bits stop at 257.
constexpr std::array<Codice, LUNGHEZZA_MAX + 1> LUNGHEZZE = [] {
  constexpr std::array<std::uint32_t, 29> base{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                               15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                               67, 83, 99, 115, 131, 163, 195, 227, 258};
  std::array<Codice, LUNGHEZZA_MAX + 1> t{};
  for (std::uint32_t l = LUNGHEZZA_MIN; l <= LUNGHEZZA_MAX; ++l) {
    std::uint32_t k = l == LUNGHEZZA_MAX ? 28 : 27;
    while (base[k] > l) --k;
    const std::uint32_t extra = k < 8 || k == 28 ? 0 : (k - 4) / 4;
    const Codice c = LETTERALI[257 + k];
    t[l] = {c.bit | (l - base[k]) << c.quanti, c.quanti + extra};
  }
  return t;
}();

// A distance of 1 to 32 768 as its fixed 5-bit code and extra bits.
constexpr Codice distanza(std::uint32_t d) {
  constexpr std::array<std::uint32_t, 30> base{
      1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
      193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  std::uint32_t k = 29;
  while (base[k] > d) --k;
  const std::uint32_t extra = k < 4 ? 0 : k / 2 - 1;
  return {rovescia(k, 5) | (d - base[k]) << 5, 5 + extra};
}

// How many bytes from a on equal those from b on, at most `massimo`: eight
// at a time, the first that differs found from the lowest differing bit.
std::size_t uguali(const std::uint8_t* a, const std::uint8_t* b, std::size_t massimo) noexcept {
  std::size_t i = 0;
  for (; i + 8 <= massimo; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (const std::uint64_t diversi = x ^ y; diversi != 0) {
      if constexpr (std::endian::native == std::endian::little)
        return i + static_cast<std::size_t>(std::countr_zero(diversi)) / 8;
      else return i + static_cast<std::size_t>(std::countl_zero(diversi)) / 8;
    }
  }
  while (i < massimo && a[i] == b[i]) ++i;
  return i;
}

// Writes the whole bytes among the waiting bits.
std::uint8_t* scriviByte(std::uint64_t& bit, std::uint32_t& quanti, std::uint8_t* p) noexcept {
  for (; quanti >= 8; quanti -= 8, bit >>= 8) *p++ = static_cast<std::uint8_t>(bit & 0xFFu);
  return p;
}

}  // namespace

DeflateRighe::DeflateRighe(std::size_t passo) noexcept
    : passo_(passo),
      distanzaUno_(distanza(1)),
      distanzaRiga_{0, 0},
      bit_(0b011),  // the last block (1), of fixed codes (01)
      quantiBit_(3) {
  if (passo_ >= 1 && passo_ <= FINESTRA)
    distanzaRiga_ = distanza(static_cast<std::uint32_t>(passo_));
}

std::size_t DeflateRighe::aggiungi(std::span<const std::uint8_t> dati, std::size_t inizio,
                                   std::span<std::uint8_t> uscita) noexcept {
  const std::uint8_t* d = dati.data();
  const std::size_t n = dati.size();
  const bool rigaSopra = distanzaRiga_.quanti != 0;
  std::uint8_t* p = uscita.data();
  std::uint64_t bit = bit_;
  std::uint32_t quanti = quantiBit_;
  // At most 31 bits join fewer than 32 waiting: they always fit in 64.
  const auto metti = [&](std::uint64_t codice, std::uint32_t lunghezza) {
    bit |= codice << quanti;
    quanti += lunghezza;
    if (quanti >= 32) {
      for (int k = 0; k < 4; ++k, bit >>= 8) *p++ = static_cast<std::uint8_t>(bit & 0xFFu);
      quanti -= 32;
    }
  };
  for (std::size_t i = inizio; i < n;) {
    const std::size_t massimo = std::min(LUNGHEZZA_MAX, n - i);
    std::size_t lunghezza = i >= 1 ? uguali(d + i, d + i - 1, massimo) : 0;
    bool sopra = false;
    if (lunghezza < massimo && rigaSopra && i >= passo_) {
      const std::size_t l = uguali(d + i, d + i - passo_, massimo);
      if (l > lunghezza) {
        lunghezza = l;
        sopra = true;
      }
    }
    if (lunghezza >= LUNGHEZZA_MIN) {
      const Codice l = LUNGHEZZE[lunghezza];
      const auto& dist = sopra ? distanzaRiga_ : distanzaUno_;
      metti(l.bit | static_cast<std::uint64_t>(dist.bit) << l.quanti, l.quanti + dist.quanti);
      i += lunghezza;
    } else {
      const Codice c = LETTERALI[d[i]];
      metti(c.bit, c.quanti);
      ++i;
    }
  }
  p = scriviByte(bit, quanti, p);
  bit_ = bit;
  quantiBit_ = quanti;
  return static_cast<std::size_t>(p - uscita.data());
}

std::size_t DeflateRighe::chiudi(std::span<std::uint8_t> uscita) noexcept {
  const Codice fine = LETTERALI[FINE_DEL_BLOCCO];
  bit_ |= static_cast<std::uint64_t>(fine.bit) << quantiBit_;
  quantiBit_ += fine.quanti;
  quantiBit_ = (quantiBit_ + 7) / 8 * 8;  // the last byte, filled with zeros
  std::uint8_t* p = scriviByte(bit_, quantiBit_, uscita.data());
  return static_cast<std::size_t>(p - uscita.data());
}

}  // namespace pareggio
