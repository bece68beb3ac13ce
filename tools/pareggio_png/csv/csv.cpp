/*
 * Builds the CSV text in one pass over the run's points. For each point bandeA supplies the
 * estimate and the bands at that x, and the residual is derived from the estimate. The eight
 * values then go through campo, which appends nothing for a missing or non-finite one, while the
 * caller still writes the commas, so a row keeps its eight fields.
 */
#include "csv/csv.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "analisi/cvu.h"

namespace pareggio {

namespace {

// The shortest decimal that reads back as v; nothing for a missing value.
void campo(std::string& riga, const Misura& m) {
  if (!m.valore || !std::isfinite(*m.valore)) return;
  // The longest shortest-form double takes 24 characters, such as -2.2250738585072014e-308, so the
  // conversion cannot run out of room.
  char testo[32];
  const auto r = std::to_chars(testo, testo + sizeof testo, *m.valore);
  riga.append(testo, r.ptr);
}

}  // namespace

std::string documentoCsv(const StatoRun& s, const Analisi& a) {
  std::string csv =
      "x,y,costo_stimato,residuo,media_inferiore,media_superiore,previsione_inferiore,"
      "previsione_superiore\r\n";
  for (const punto p : s.dati) {
    const Bande b = bandeA(a, p.x);
    const Misura x{static_cast<double>(p.x), {}}, y{static_cast<double>(p.y), {}};
    Misura residuo = b.stima;
    // Observed minus estimated: y = 10 with an estimate of 7.5 gives 2.5. Starting from a copy of
    // the estimate leaves the residual missing when the estimate is.
    if (residuo.valore) residuo.valore = static_cast<double>(p.y) - *residuo.valore;
    const std::array<const Misura*, 8> colonne{&x,
                                               &y,
                                               &b.stima,
                                               &residuo,
                                               &b.media.inferiore,
                                               &b.media.superiore,
                                               &b.previsione.inferiore,
                                               &b.previsione.superiore};
    for (const Misura* m : colonne) {
      // Compares addresses, not values, so equal x and y still get their comma.
      if (m != colonne.front()) csv += ',';
      campo(csv, *m);
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace pareggio
