// Formatted input built from scanf scansets, so that what is consumed and
// what stays in the input is exactly what C formatted input does, while the
// C library's extensions (nan, inf, hexadecimal) and its undefined
// behaviour on out-of-range numbers stay out.
#include "flow/lettura.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "stats/guasto.h"

namespace pareggio {

namespace {

// Skips blanks and line breaks; false at the end of the input.
bool saltaSpazi() {
  if (std::scanf(" ") == EOF) return false;
  int c = std::getchar();
  if (c == EOF) return false;
  std::ungetc(c, stdin);
  return true;
}

// Appends a run of decimal digits, however long; false when there is none.
bool cifre(std::string& testo) {
  bool alcuna = false;
  for (;;) {
    char pezzo[65];
    int n = 0;
    if (std::scanf("%64[0123456789]%n", pezzo, &n) != 1) return alcuna;
    testo.append(pezzo, static_cast<std::size_t>(n));
    alcuna = true;
    if (n < 64) return true;
  }
}

// Each consumes one character of its set when it comes next.
bool segno(std::string& testo) {
  char c[2];
  if (std::scanf("%1[+-]", c) != 1) return false;
  testo += c[0];
  return true;
}

bool punto() {
  char c[2];
  return std::scanf("%1[.]", c) == 1;
}

bool esponente() {
  char c[2];
  return std::scanf("%1[eE]", c) == 1;
}

bool esadecimale() {
  char c[2];
  return std::scanf("%1[xX]", c) == 1;
}

}  // namespace

Lettura leggiReale(float& valore) {
  if (!saltaSpazi()) return Lettura::fineIngresso;
  std::string testo;
  segno(testo);
  const std::size_t inizio = testo.size();
  bool intera = cifre(testo);
  if (intera && testo.compare(inizio, std::string::npos, "0") == 0 && esadecimale())
    return Lettura::illeggibile;
  bool frazione = false;
  if (punto()) {
    testo += '.';
    frazione = cifre(testo);
  }
  if (!intera && !frazione) return Lettura::illeggibile;
  if (esponente()) {
    testo += 'e';
    segno(testo);
    if (!cifre(testo)) return Lettura::illeggibile;
  }
  // Only digits, a sign, a point and an exponent: strtof rounds it to the
  // nearest float, to infinity when it lies beyond the float range.
  const float letto = std::strtof(testo.c_str(), nullptr);
  if (std::isinf(letto)) erroreVirgolaMobile(Guasto::overflow);
  valore = letto;
  return Lettura::letto;
}

Lettura leggiIntero(std::int16_t& valore) {
  if (!saltaSpazi()) return Lettura::fineIngresso;
  std::string testo;
  const bool negativo = segno(testo) && testo[0] == '-';
  testo.clear();
  if (!cifre(testo)) return Lettura::illeggibile;
  // The low 16 bits of the typed number, in unsigned arithmetic that wraps.
  std::uint16_t basso = 0;
  for (char c : testo) basso = static_cast<std::uint16_t>(basso * 10u + static_cast<unsigned>(c - '0'));
  if (negativo) basso = static_cast<std::uint16_t>(0u - basso);
  valore = static_cast<std::int16_t>(basso);
  return Lettura::letto;
}

void scartaRiga() {
  int c;
  do c = std::getchar();
  while (c != EOF && c != '\n');
}

}  // namespace pareggio
