// CRC-32 (the polynomial 0xEDB88320, reflected) and Adler-32, with zlib's
// conventions: a null buffer gives the initial value, and a running value
// goes on over the next buffer.
#include <array>
#include <cstdint>

#include "zlib.h"

namespace {

constexpr std::array<std::uint32_t, 256> TABELLA = [] {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}();

// The largest count of bytes whose sums cannot overflow 32 bits before
// they are reduced.
constexpr z_size_t NMAX = 5552;
constexpr std::uint32_t BASE = 65521;

}  // namespace

extern "C" {

uLong crc32_z(uLong crc, const Bytef* buf, z_size_t len) {
  if (buf == Z_NULL) return 0;
  std::uint32_t c = static_cast<std::uint32_t>(crc) ^ 0xFFFFFFFFu;
  for (z_size_t i = 0; i < len; ++i) c = TABELLA[(c ^ buf[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uLong crc32(uLong crc, const Bytef* buf, uInt len) { return crc32_z(crc, buf, len); }

uLong adler32_z(uLong adler, const Bytef* buf, z_size_t len) {
  if (buf == Z_NULL) return 1;
  std::uint32_t a = adler & 0xFFFF, b = (adler >> 16) & 0xFFFF;
  while (len > 0) {
    const z_size_t n = len < NMAX ? len : NMAX;
    len -= n;
    for (z_size_t i = 0; i < n; ++i) {
      a += *buf++;
      b += a;
    }
    a %= BASE;
    b %= BASE;
  }
  return (static_cast<uLong>(b) << 16) | a;
}

uLong adler32(uLong adler, const Bytef* buf, uInt len) { return adler32_z(adler, buf, len); }
}
