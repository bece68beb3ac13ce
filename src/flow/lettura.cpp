// Formatted input over a buffer of our own. Each step below consumes what
// one scanf scanset ("%[0123456789]", "%1[+-]", "%1[.]", "%1[eE]",
// "%1[xX]") or " " would consume, and the steps are chained as the reads of
// a number chain them, so that what is consumed and what stays is exactly
// what C formatted input does, while the C library's extensions (nan, inf,
// hexadecimal) and its undefined behaviour on out-of-range numbers stay out.
// strtof rounds the digits, of which a bounded prefix is enough (Numero).
#include "flow/lettura.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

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
      ::poll(&p, 1, -1);  // EINTR: look again; other errors: let read tell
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

// A number as its digits come: the significant ones kept up to a bound,
// the rest only counted, so that a number of any length takes fixed room.
// Its value is the kept digits, read as a whole number, times
// 10^esponente; a dropped digit that was not zero sets oltre, and the text
// for strtof then carries a final 1 after the kept digits.
struct Numero {
  // More than the longest exact decimal of a point halfway between two
  // floats (112 significant digits): every such point, and every float,
  // lies on the grid of the kept digits, so that the kept digits and the
  // final 1, which lies strictly between the same two grid points as the
  // whole number, round to the same float.
  static constexpr std::size_t CIFRE = 800;
  char testo[1 + CIFRE + 1 + 2 + 20]{};  // sign, digits, final 1, "e-", exponent
  std::size_t quante = 0;                // significant digits kept
  bool oltre = false;                    // a dropped digit was not zero
  long long esponente = 0;
};

Numero numero;

// Where the counts of a number's digits and the value of its exponent stop:
// no input is that long, and two of them added cannot overflow.
constexpr long long TETTO = 1'000'000'000'000'000'000;

long long satura(long long v) noexcept { return std::clamp(v, -TETTO, TETTO); }

// Beyond this decimal exponent a number of CIFRE + 1 digits is infinite as
// a float, below its opposite it is zero.
constexpr long long FUORI_SCALA = 100'000;

// Takes one digit of the number; `decimale` after the point.
inline void prendiCifra(Numero& n, int c, bool decimale) {
  if (n.quante == 0 && c == '0') {
    // A leading zero: it says only where the point is.
    if (decimale) n.esponente = satura(n.esponente - 1);
    return;
  }
  if (n.quante < Numero::CIFRE) {
    n.testo[1 + n.quante++] = static_cast<char>(c);
    if (decimale) --n.esponente;
    return;
  }
  n.oltre = n.oltre || c != '0';
  if (!decimale) n.esponente = satura(n.esponente + 1);
}

// A run of decimal digits of the number, however long; how many there
// were, up to 2.
int cifre(Numero& n, bool decimale) {
  int quante = 0;
  for (int c; cifra(c = prossimo()); avanza()) {
    prendiCifra(n, c, decimale);
    quante = std::min(quante + 1, 2);
  }
  return quante;
}

// The digits of an exponent, however many: its value, up to the bound;
// -1 when there is none.
long long esponente() {
  long long v = -1;
  for (int c; cifra(c = prossimo()); avanza())
    v = v >= TETTO / 10 ? TETTO : std::max(v, 0LL) * 10 + (c - '0');
  return v;
}

}  // namespace

Lettura scansionaReale(float& valore) {
  if (!saltaSpazi()) return Lettura::fineIngresso;
  Numero& n = numero;
  n.quante = 0;
  n.oltre = false;
  n.esponente = 0;
  const bool negativo = prossimo() == '-';
  uno('+', '-');
  const int intere = cifre(n, false);
  // "0x" starts a hexadecimal number, which is not read.
  if (intere == 1 && n.quante == 0 && uno('x', 'X')) return Lettura::illeggibile;
  bool frazione = false;
  const bool punto = uno('.', '.');
  if (punto) frazione = cifre(n, true) > 0;
  if (intere == 0 && !frazione) return Lettura::illeggibile;
  const bool conEsponente = uno('e', 'E');
  if (conEsponente) {
    const bool esponenteNegativo = prossimo() == '-';
    uno('+', '-');
    const long long e = esponente();
    if (e < 0) return Lettura::illeggibile;
    n.esponente = satura(n.esponente + (esponenteNegativo ? -e : e));
  }
  // A whole number of at most seven digits lies below 2^24 and so is a
  // float exactly, which is what strtof's rounding gives back: made here,
  // without the C library's parser, which costs several times the rest of
  // the read. Zero, whatever its exponent, is one too. The sign goes on the
  // float, so that "-0" is minus zero.
  if (n.quante == 0 || (n.quante <= 7 && n.esponente == 0 && !n.oltre)) {
    std::int32_t intero = 0;
    for (std::size_t i = 1; i <= n.quante; ++i) intero = intero * 10 + (n.testo[i] - '0');
    const auto v = static_cast<float>(intero);
    valore = negativo ? -v : v;
    return Lettura::letto;
  }
  // Only digits and an exponent: strtof rounds them to the nearest float,
  // to infinity beyond the float range.
  n.testo[0] = negativo ? '-' : '+';
  std::size_t fine = 1 + n.quante;
  long long e = std::clamp(n.esponente, -FUORI_SCALA, FUORI_SCALA);
  if (n.oltre) {
    n.testo[fine++] = '1';
    --e;
  }
  n.testo[fine++] = 'e';
  const auto r = std::to_chars(n.testo + fine, std::end(n.testo) - 1, e);
  *r.ptr = '\0';
  valore = std::strtof(n.testo, nullptr);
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
