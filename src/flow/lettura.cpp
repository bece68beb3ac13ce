// Formatted input over a buffer of our own. Each step below consumes what
// one scanf scanset ("%[0123456789]", "%1[+-]", "%1[.]", "%1[eE]",
// "%1[xX]") or " " would consume, and the steps are chained as the reads of
// a number chain them, so that what is consumed and what stays is exactly
// what C formatted input does, while the C library's extensions (nan, inf,
// hexadecimal) and its undefined behaviour on out-of-range numbers stay out.
// strtof rounds the digits.
#include "flow/lettura.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/segnali.h"
#include "flow/stampa.h"
#include "stats/guasto.h"

namespace pareggio {

namespace {

constexpr int FINE = -1;

struct Ingresso {
  char dati[1 << 16]{};
  std::size_t inizio = 0;
  std::size_t fine = 0;
  bool finito = false;
};

// Zero-initialised: its pages cost nothing until input fills them.
constinit Ingresso ingresso;

// Refills the buffer; false at the end of the input.
bool riempi() {
  if (ingresso.finito) return false;
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 0) == 0) {
      // Nothing there yet: the program is about to wait, so what it has
      // printed goes out first.
      svuotaStampa();
      attendiConSegnali(&p, 1, -1);  // EINTR: look again; other errors: let read tell
      continue;
    }
    const ssize_t n = ::read(STDIN_FILENO, ingresso.dati, sizeof ingresso.dati);
    if (n > 0) {
      ingresso.inizio = 0;
      ingresso.fine = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    ingresso.finito = true;
    return false;
  }
}

inline int prossimo() {
  if (ingresso.inizio == ingresso.fine && !riempi()) return FINE;
  return static_cast<unsigned char>(ingresso.dati[ingresso.inizio]);
}

inline void avanza() { ++ingresso.inizio; }

inline bool cifra(int c) { return c >= '0' && c <= '9'; }

// isspace in the C locale.
inline bool spazio(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Consumes the next character when it is one of a or b.
inline bool uno(char a, char b) {
  const int c = prossimo();
  if (c != a && c != b) return false;
  avanza();
  return true;
}

// Skips blanks and line breaks; false at the end of the input.
bool saltaSpazi() {
  int c;
  while (spazio(c = prossimo())) avanza();
  return c != FINE;
}

// Appends a run of decimal digits, however long; false when there is none.
bool cifre(std::string& testo) {
  bool alcuna = false;
  for (int c; cifra(c = prossimo()); avanza()) {
    testo += static_cast<char>(c);
    alcuna = true;
  }
  return alcuna;
}

bool segno(std::string& testo) {
  const int c = prossimo();
  if (c != '+' && c != '-') return false;
  avanza();
  testo += static_cast<char>(c);
  return true;
}

}  // namespace

Lettura scansionaReale(float& valore) {
  if (!saltaSpazi()) return Lettura::fineIngresso;
  // Kept from one read to the next: after the first numbers no read
  // allocates.
  static std::string testo;
  testo.clear();
  segno(testo);
  const std::size_t inizio = testo.size();
  const bool intera = cifre(testo);
  if (intera && testo.compare(inizio, std::string::npos, "0") == 0 && uno('x', 'X'))
    return Lettura::illeggibile;
  bool frazione = false;
  const bool punto = uno('.', '.');
  if (punto) {
    testo += '.';
    frazione = cifre(testo);
  }
  if (!intera && !frazione) return Lettura::illeggibile;
  const bool esponente = uno('e', 'E');
  if (esponente) {
    testo += 'e';
    segno(testo);
    if (!cifre(testo)) return Lettura::illeggibile;
  }
  // A whole number of at most seven digits lies below 2^24 and so is a
  // float exactly, which is what strtof's rounding gives back: made here,
  // without the C library's parser, which costs several times the rest of
  // the read. The sign goes on the float, so that "-0" is minus zero.
  if (!punto && !esponente && testo.size() - inizio <= 7) {
    std::int32_t intero = 0;
    for (std::size_t i = inizio; i < testo.size(); ++i) intero = intero * 10 + (testo[i] - '0');
    const auto v = static_cast<float>(intero);
    valore = inizio != 0 && testo[0] == '-' ? -v : v;
    return Lettura::letto;
  }
  // Only digits, a sign, a point and an exponent: strtof rounds it to the
  // nearest float, to infinity when it lies beyond the float range.
  valore = std::strtof(testo.c_str(), nullptr);
  return Lettura::letto;
}

Lettura leggiReale(float& valore) {
  float letto = 0;
  const Lettura esito = scansionaReale(letto);
  if (esito != Lettura::letto) return esito;
  if (std::isinf(letto)) erroreVirgolaMobile(Guasto::overflow);
  valore = letto;
  return esito;
}

Lettura leggiIntero(std::int16_t& valore) {
  if (!saltaSpazi()) return Lettura::fineIngresso;
  const int s = prossimo();
  const bool negativo = s == '-';
  if (s == '+' || s == '-') avanza();
  if (!cifra(prossimo())) return Lettura::illeggibile;
  // The low 16 bits of the typed number, in unsigned arithmetic that wraps.
  std::uint16_t basso = 0;
  for (int c; cifra(c = prossimo()); avanza())
    basso = static_cast<std::uint16_t>(basso * 10u + static_cast<unsigned>(c - '0'));
  if (negativo) basso = static_cast<std::uint16_t>(0u - basso);
  valore = static_cast<std::int16_t>(basso);
  return Lettura::letto;
}

void scartaRiga() {
  int c;
  do c = leggiCarattere();
  while (c != FINE && c != '\n');
}

int leggiCarattere() {
  const int c = prossimo();
  if (c != FINE) avanza();
  return c;
}

void ricominciaIngresso() noexcept {
  ingresso.inizio = ingresso.fine = 0;
  ingresso.finito = false;
}

}  // namespace pareggio
