#include "device/window/finestra_titolo.h"

#include <cstddef>

namespace pareggio {

namespace {

// The code point that starts at s[i] and its length in bytes; length 0 for
// a malformed sequence (overlong, surrogate, cut short, beyond U+10FFFF).
struct Punto {
  char32_t c;
  std::size_t n;
};

Punto decodifica(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  char32_t c = 0, minimo = 0;
  if (b < 0x80) return {b, 1};
  if ((b & 0xE0) == 0xC0) n = 2, c = b & 0x1F, minimo = 0x80;
  else if ((b & 0xF0) == 0xE0) n = 3, c = b & 0x0F, minimo = 0x800;
  else if ((b & 0xF8) == 0xF0) n = 4, c = b & 0x07, minimo = 0x10000;
  else return {0, 0};
  if (s.size() - i < n) return {0, 0};
  for (std::size_t k = 1; k < n; ++k) {
    const auto t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (t & 0x3F);
  }
  if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
  return {c, n};
}

}  // namespace

std::string titoloLatino1(std::string_view utf8) {
  std::string latino;
  latino.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Punto p = decodifica(utf8, i);
    if (p.n == 0) {  // one '?' per malformed byte, and on to the next
      latino += '?';
      ++i;
      continue;
    }
    i += p.n;
    if (p.c <= 0xFF) latino += static_cast<char>(static_cast<unsigned char>(p.c));
    else if ((p.c >= 0x2010 && p.c <= 0x2015) || p.c == 0x2212) latino += '-';
    else latino += '?';
  }
  return latino;
}

}  // namespace pareggio
