/*
 * Turns the text of the added options into numbers and stores them in an Aggiunte. leggiAggiunta
 * picks the field by the option's name and writes it only after the value has parsed, so a refused
 * value leaves the field as it was. An option given twice keeps its last value; a second price
 * list replaces the first.
 */
#include "flow/aggiunte.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace pareggio {

std::optional<double> leggiLivello(const std::string& t) {
  if (t.empty()) return std::nullopt;
  char* fine = nullptr;
  errno = 0;
  const double v = std::strtod(t.c_str(), &fine);
  // strtod says ERANGE for a subnormal level, yet gives its value; one that
  // rounds to 0 is no level.
  if ((errno != 0 && errno != ERANGE) || *fine != '\0' || !std::isfinite(v) || !(v > 0 && v < 1))
    return std::nullopt;
  return v;
}

std::optional<double> leggiNumero(const std::string& t) {
  // The character filter keeps out what strtod would otherwise take: leading spaces, "inf", "nan"
  // and "0x1A". A text such as "1-2" passes it, but strtod stops at the '-' and the check on *fine
  // refuses it.
  if (t.empty() || t.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
  char* fine = nullptr;
  errno = 0;
  const double v = std::strtod(t.c_str(), &fine);
  if (errno != 0 || *fine != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// For "25,30" the pieces are t.substr(0, 2) and, with da = 3, the rest. An empty piece, as in
// "25,,30" or after a final comma, is refused by leggiNumero, and one bad piece refuses the whole
// list.
std::optional<std::vector<double>> leggiLista(const std::string& t) {
  std::vector<double> v;
  std::size_t da = 0;
  for (;;) {
    const std::size_t virgola = t.find(',', da);
    const auto n =
        leggiNumero(t.substr(da, virgola == std::string::npos ? std::string::npos : virgola - da));
    if (!n) return std::nullopt;
    v.push_back(*n);
    if (virgola == std::string::npos) return v;
    da = virgola + 1;
  }
}

std::optional<std::string> leggiAggiunta(const Scelta& c, Aggiunte& a) {
  const std::string& n = c.nome;
  if (n == "scala") {
    a.scala = true;
  } else if (n == "banda") {
    a.banda = true;
  } else if (n == "livello") {
    const auto v = leggiLivello(c.valore);
    if (!v) return "livello non valido '" + c.valore + "': un numero fra 0 e 1 esclusi, come 0.95";
    a.livello = *v;
    // Records that the level was given, which its value cannot tell when it equals the default
    // 0.95.
    a.livelloDato = true;
  } else if (n == "volume" || n == "utile") {
    const auto v = leggiNumero(c.valore);
    if (!v) return "valore non valido per '--" + n + "': '" + c.valore + "' non è un numero finito";
    (n == "volume" ? a.volume : a.utile) = *v;
  } else if (n == "prezzi") {
    const auto v = leggiLista(c.valore);
    if (!v)
      return "valore non valido per '--prezzi': '" + c.valore +
             "' non è un elenco di numeri finiti separati da virgole, come 25,30,35";
    a.prezzi = *v;
  } else {
    return std::nullopt;
  }
  return std::string();
}

}  // namespace pareggio
