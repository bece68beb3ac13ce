// The program's reader against the C library's formatted input on arbitrary
// bytes. The reference reads the same bytes from a C stream with the scanf
// scansets that define what a read of a number consumes; both sides run the
// same sequence of reads and must agree on every result, every value (to
// the bit), and on what is left in the input.
//
// Input: the first byte says how many of the next bytes choose the reads
// (each one of: a real, a whole number, the rest of the line, one
// character); the rest is standard input. The reads cycle until the input
// ends or a bound is reached.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "flow/lettura.h"

namespace {

using pareggio::Lettura;

// The reference: C formatted input, one scanset at a time.
namespace riferimento {

bool saltaSpazi(std::FILE* f) {
  if (std::fscanf(f, " ") == EOF) return false;
  const int c = std::getc(f);
  if (c == EOF) return false;
  std::ungetc(c, f);
  return true;
}

bool cifre(std::FILE* f, std::string& testo) {
  bool alcuna = false;
  for (;;) {
    char pezzo[65];
    int n = 0;
    if (std::fscanf(f, "%64[0123456789]%n", pezzo, &n) != 1) return alcuna;
    testo.append(pezzo, static_cast<std::size_t>(n));
    alcuna = true;
    if (n < 64) return true;
  }
}

bool insieme(std::FILE* f, const char* formato, char* letto) {
  char c[2];
  if (std::fscanf(f, formato, c) != 1) return false;
  if (letto) *letto = c[0];
  return true;
}

Lettura reale(std::FILE* f, float& valore) {
  if (!saltaSpazi(f)) return Lettura::fineIngresso;
  std::string testo;
  char s;
  if (insieme(f, "%1[+-]", &s)) testo += s;
  const std::size_t inizio = testo.size();
  const bool intera = cifre(f, testo);
  if (intera && testo.compare(inizio, std::string::npos, "0") == 0 && insieme(f, "%1[xX]", nullptr))
    return Lettura::illeggibile;
  bool frazione = false;
  if (insieme(f, "%1[.]", nullptr)) {
    testo += '.';
    frazione = cifre(f, testo);
  }
  if (!intera && !frazione) return Lettura::illeggibile;
  if (insieme(f, "%1[eE]", nullptr)) {
    testo += 'e';
    if (insieme(f, "%1[+-]", &s)) testo += s;
    if (!cifre(f, testo)) return Lettura::illeggibile;
  }
  valore = std::strtof(testo.c_str(), nullptr);
  return Lettura::letto;
}

Lettura intero(std::FILE* f, std::int16_t& valore) {
  if (!saltaSpazi(f)) return Lettura::fineIngresso;
  char s = 0;
  const bool negativo = insieme(f, "%1[+-]", &s) && s == '-';
  std::string testo;
  if (!cifre(f, testo)) return Lettura::illeggibile;
  std::uint16_t basso = 0;
  for (char c : testo)
    basso = static_cast<std::uint16_t>(basso * 10u + static_cast<unsigned>(c - '0'));
  if (negativo) basso = static_cast<std::uint16_t>(0u - basso);
  valore = static_cast<std::int16_t>(basso);
  return Lettura::letto;
}

void scartaRiga(std::FILE* f) {
  int c;
  do c = std::getc(f);
  while (c != EOF && c != '\n');
}

}  // namespace riferimento

[[noreturn]] void diverge(const char* cosa, std::size_t passo) {
  std::fprintf(stderr, "the reader and C formatted input differ: %s at read %zu\n", cosa, passo);
  std::abort();
}

// Descriptor 0 made to hold exactly these bytes, read from the start.
void comeIngresso(const std::uint8_t* dati, std::size_t n) {
  const int fd = ::memfd_create("ingresso", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  for (std::size_t scritti = 0; scritti < n;) {
    const ssize_t k = ::write(fd, dati + scritti, n - scritti);
    if (k <= 0) std::abort();
    scritti += static_cast<std::size_t>(k);
  }
  if (::lseek(fd, 0, SEEK_SET) != 0 || ::dup2(fd, 0) != 0) std::abort();
  ::close(fd);
  pareggio::ricominciaIngresso();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  if (n == 0) return 0;
  const std::size_t k = std::min<std::size_t>(dati[0] % 8, n - 1);
  const std::uint8_t* letture = dati + 1;
  const std::uint8_t* testo = dati + 1 + k;
  const std::size_t lunghezza = n - 1 - k;
  static const std::uint8_t dialogo[] = {0, 0, 1};  // x, y, the answer

  comeIngresso(testo, lunghezza);
  // A copy: fmemopen needs a buffer it may keep, and of at least one byte.
  std::string copia(reinterpret_cast<const char*>(testo), lunghezza);
  copia.push_back('\0');
  std::FILE* f = ::fmemopen(copia.data(), lunghezza ? lunghezza : 1, "r");
  if (!f) std::abort();
  if (lunghezza == 0) std::getc(f);  // an empty input: at its end at once

  const std::size_t limite = 4 * lunghezza + 8;
  for (std::size_t passo = 0; passo < limite; ++passo) {
    const std::uint8_t scelta = k ? letture[passo % k] % 4 : dialogo[passo % 3];
    bool fine = false;
    switch (scelta) {
      case 0: {
        float a = -1, b = -1;
        const Lettura ea = pareggio::scansionaReale(a);
        const Lettura eb = riferimento::reale(f, b);
        if (ea != eb) diverge("the result of a real", passo);
        if (ea == Lettura::letto && std::memcmp(&a, &b, sizeof a) != 0)
          diverge("a real's value", passo);
        fine = ea == Lettura::fineIngresso;
        if (ea == Lettura::illeggibile && !k) {
          pareggio::scartaRiga();
          riferimento::scartaRiga(f);
        }
        break;
      }
      case 1: {
        std::int16_t a = -1, b = -1;
        const Lettura ea = pareggio::leggiIntero(a);
        const Lettura eb = riferimento::intero(f, b);
        if (ea != eb) diverge("the result of a whole number", passo);
        if (ea == Lettura::letto && a != b) diverge("a whole number's value", passo);
        fine = ea == Lettura::fineIngresso;
        break;
      }
      case 2:
        pareggio::scartaRiga();
        riferimento::scartaRiga(f);
        break;
      case 3: {
        const int a = pareggio::leggiCarattere();
        const int b = std::getc(f);
        if (a != b) diverge("the next character", passo);
        fine = a < 0;
        break;
      }
    }
    if (fine) break;
  }
  // What is left must be the same bytes.
  for (;;) {
    const int a = pareggio::leggiCarattere();
    const int b = std::getc(f);
    if (a != b) diverge("what is left in the input", limite);
    if (a < 0) break;
  }
  std::fclose(f);
  return 0;
}
