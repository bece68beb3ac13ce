// Prints, as one JSON array, the documents of a table of datasets, for
// verifica_statsmodels.py to check against statsmodels and scipy. Only the
// points, n and the price are set: the stored values are not under test here.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "analisi/analisi.h"
#include "flow/pareggio.h"
#include "json/json.h"

namespace {

using namespace pareggio;

struct Insieme {
  std::vector<punto> punti;
  std::int16_t prezzo;
  double livello;
};

// y = costoFisso + costoUnitario·x plus noise, x spread over [0, xMassimo].
std::vector<punto> generati(int n, float xMassimo, float costoFisso, float costoUnitario,
                            float rumore, unsigned seme) {
  std::mt19937 casuale(seme);
  std::uniform_real_distribution<float> x(0, xMassimo);
  std::normal_distribution<float> e(0, rumore);
  std::vector<punto> p;
  for (int i = 0; i < n; ++i) {
    const float xi = x(casuale);
    p.push_back({xi, costoFisso + costoUnitario * xi + e(casuale)});
  }
  return p;
}

}  // namespace

int main() {
  const std::vector<Insieme> insiemi = {
      {{{1, 52}, {2, 68}, {3, 91}, {4, 109}, {5, 131}}, 30, 0.95},
      {{{1, 52}, {2, 68}, {3, 91}, {4, 109}, {5, 131}}, 30, 0.90},
      {{{1, 100}, {2, 112}, {3, 135}, {4, 139}, {5, 162}, {6, 165}}, 14, 0.95},
      {{{1, 21}, {2, 44}, {3, 57}, {4, 83}, {5, 98}, {6, 122}}, 20, 0.95},
      {{{10, 300}, {20, 410}, {30, 480}}, 25, 0.95},
      {{{1, 48}, {2, 73}, {3, 89}}, 30, 0.99},
      {{{0.5f, 10.25f}, {1.5f, 12.75f}, {2.25f, 15.5f}, {3.75f, 19.0f}, {4.5f, 21.5f}}, 5, 0.95},
      {{{1, 50}, {2, 70}, {3, 90}, {4, 110}}, 30, 0.95},  // on a line: zero residual error
      {{{1, 50}, {2, 70}}, 30, 0.95},
      {{{2, 50}, {2, 70}, {2, 90}}, 30, 0.95},
      {generati(10, 100, 500, 12.5f, 40, 1), 20, 0.95},
      {generati(100, 1000, 25000, 7.25f, 900, 2), 8, 0.95},
      {generati(1000, 50, 80, 3, 30, 3), 3, 0.80},  // price at the slope
      {generati(1000, 1e5f, 3e6f, 45, 2e5f, 4), 90, 0.999},
      {generati(32767, 2000, 1e4f, 2, 500, 5), 5, 0.95},
      {generati(40, 0.01f, 0.5f, 30, 0.02f, 6), 100, 0.95},
  };
  std::printf("[\n");
  for (std::size_t i = 0; i < insiemi.size(); ++i) {
    StatoRun s;
    s.dati = insiemi[i].punti;
    s.numDati = static_cast<std::int16_t>(s.dati.size());
    s.prezzo = insiemi[i].prezzo;
    const Analisi a = analizza(s.dati, s.prezzo, insiemi[i].livello);
    const std::string documento = documentoJson(s, a, analizzaCvu(a, s.prezzo, {}));
    std::printf("%s%s", documento.c_str(), i + 1 < insiemi.size() ? ",\n" : "");
  }
  std::printf("]\n");
  return 0;
}
