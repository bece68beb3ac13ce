// The x87's own results, for the software extended format to be compared
// with on an x86-64 machine, whose long double is that format.
#pragma once

#include <cstdint>
#include <cstring>

#include "stats/esteso80.h"

namespace pareggio {

inline long double comeNativo(Esteso80 v) noexcept {
  long double r = 0;
  const std::uint64_t m = v.significando();
  const std::uint16_t se = v.segnoEsponente();
  std::memcpy(&r, &m, sizeof m);
  std::memcpy(reinterpret_cast<char*>(&r) + sizeof m, &se, sizeof se);
  return r;
}

inline Esteso80 daNativo(long double v) noexcept {
  std::uint64_t m = 0;
  std::uint16_t se = 0;
  std::memcpy(&m, &v, sizeof m);
  std::memcpy(&se, reinterpret_cast<const char*>(&v) + sizeof m, sizeof se);
  return Esteso80::daBit(m, se);
}

// A value of the format from any ten bytes: the integer bit made what the
// exponent says, so that the encoding is a canonical one.
inline Esteso80 canonico(std::uint64_t m, std::uint16_t se) noexcept {
  const std::uint64_t intero = std::uint64_t{1} << 63;
  return Esteso80::daBit((se & 0x7fff) != 0 ? m | intero : m & ~intero, se);
}

inline bool stessiBit(Esteso80 a, Esteso80 b) noexcept {
  return a.significando() == b.significando() && a.segnoEsponente() == b.segnoEsponente();
}

// Truncating stores, with the x87's "integer indefinite" beyond the range
// (a C++ conversion there would be undefined).
inline std::int32_t troncaX87(long double v) noexcept {
  std::int32_t r;
  asm("fisttpl %0" : "=m"(r) : "t"(v) : "st");
  return r;
}

inline std::int16_t troncaX87Corto(long double v) noexcept {
  std::int16_t r;
  asm("fisttps %0" : "=m"(r) : "t"(v) : "st");
  return r;
}

}  // namespace pareggio
