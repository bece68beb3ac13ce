// Many generated dialogues, of many shapes, piped into the release program:
// each report must equal, to the last digit, the independent computation
// of the model, faults included.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "dialogo_esecuzione.h"
#include "dialogo_modello.h"
#include "processo.h"

namespace dialogo {
namespace {

using Caso = std::mt19937_64;

int tra(Caso& g, int da, int a) { return std::uniform_int_distribution<int>(da, a)(g); }

std::string cifre(Caso& g, int quante) {
  std::string s(1, static_cast<char>('1' + tra(g, 0, 8)));
  for (int i = 1; i < quante; ++i) s += static_cast<char>('0' + tra(g, 0, 9));
  return s;
}

std::string segno(Caso& g, int percentoNegativi) {
  return tra(g, 1, 100) <= percentoNegativi ? "-" : "";
}

// A decimal with the given whole and fractional digit counts.
std::string decimale(Caso& g, int intere, int decimali) {
  std::string s = intere > 0 ? cifre(g, intere) : "0";
  if (decimali > 0) {
    s += '.';
    for (int i = 0; i < decimali; ++i) s += static_cast<char>('0' + tra(g, 0, 9));
  }
  return s;
}

std::string prezzo(Caso& g) {
  switch (tra(g, 0, 9)) {
    case 0: return std::to_string(tra(g, -32768, 32767));
    case 1: return std::to_string(tra(g, 32768, 70000));  // keeps its low 16 bits
    default: return std::to_string(tra(g, -200, 500));
  }
}

struct Forma {
  std::string nome;
  std::function<Punti(Caso&)> punti;
  friend void PrintTo(const Forma& f, std::ostream* os) { *os << f.nome; }
};

Punti genera(Caso& g, int n,
             const std::function<std::pair<std::string, std::string>(Caso&, int)>& punto) {
  Punti p;
  for (int i = 0; i < n; ++i) p.push_back(punto(g, i));
  return p;
}

const Forma forme[] = {
    {"interiPiccoli",
     [](Caso& g) {
       return genera(g, tra(g, 2, 12), [](Caso& g, int) {
         return std::pair{std::to_string(tra(g, -50, 50)), std::to_string(tra(g, -50, 500))};
       });
     }},
    {"decimali",
     [](Caso& g) {
       return genera(g, tra(g, 2, 20), [](Caso& g, int) {
         return std::pair{decimale(g, tra(g, 0, 3), tra(g, 1, 3)),
                          decimale(g, tra(g, 1, 5), tra(g, 0, 2))};
       });
     }},
    {"segniEGrandezze",
     [](Caso& g) {
       return genera(g, tra(g, 1, 15), [](Caso& g, int) {
         auto valore = [&] {
           return segno(g, 40) + decimale(g, tra(g, 0, 2), tra(g, 0, 3)) + "e" +
                  std::to_string(tra(g, -4, 6));
         };
         std::string x = valore();
         return std::pair{x, valore()};
       });
     }},
    // Points on one line; the price is sometimes the slope (Divide by 0)
    // and a single point is 0/0 (Domain).
    {"collineari",
     [](Caso& g) {
       const int a = tra(g, -5, 40), b = tra(g, -100, 1000);
       return genera(g, tra(g, 1, 8), [a, b](Caso& g, int) {
         const int x = tra(g, -20, 200);
         return std::pair{std::to_string(x), std::to_string(a * x + b)};
       });
     }},
    // Beyond the 20 points the run starts with room for, and beyond 181,
    // where n·n no longer fits 16 bits.
    {"moltiPunti",
     [](Caso& g) {
       return genera(g, tra(g, 21, 300), [](Caso& g, int i) {
         return std::pair{i % 3 ? std::to_string(i % 97) : decimale(g, tra(g, 0, 2), tra(g, 1, 2)),
                          decimale(g, tra(g, 1, 4), tra(g, 0, 2))};
       });
     }},
    // One point with decimals: rounding residues instead of exact zeros.
    {"unPunto",
     [](Caso& g) {
       return genera(g, 1, [](Caso& g, int) {
         return std::pair{segno(g, 30) + decimale(g, tra(g, 0, 6), tra(g, 0, 4)),
                          segno(g, 30) + decimale(g, tra(g, 0, 6), tra(g, 0, 4))};
       });
     }},
    // x values with squares near the float range.
    {"versoLOverflow",
     [](Caso& g) {
       return genera(g, tra(g, 1, 4), [](Caso& g, int) {
         return std::pair{segno(g, 50) + cifre(g, 2) + "e" + std::to_string(tra(g, 14, 20)),
                          segno(g, 50) + cifre(g, 1) + "e" + std::to_string(tra(g, 0, 22))};
       });
     }},
};

class Generati : public testing::TestWithParam<Forma> {};

TEST_P(Generati, RapportoUgualeAlModello) {
  const Forma& forma = GetParam();
  std::seed_seq seme(forma.nome.begin(), forma.nome.end());
  Caso g(seme);
  for (int i = 0; i < 40; ++i) {
    const Punti punti = forma.punti(g);
    const std::string p = prezzo(g);
    const std::string testo = digitato(punti, p);
    const Atteso a = modello(punti, p);
    prova::Processo pr(daPipe(testo, false));
    pr.attendi(pr.finito(), 10s);
    ASSERT_EQ(pr.stato(), 1) << testo;
    if (a.err.empty()) {
      EXPECT_EQ(pr.stdoutTesto(), a.out + erroreGrafico) << testo;
    } else {
      EXPECT_EQ(pr.stdoutTesto(), a.out) << testo;
    }
    EXPECT_EQ(pr.stderrTesto(), a.err) << testo;
  }
}

INSTANTIATE_TEST_SUITE_P(Forme, Generati, testing::ValuesIn(forme),
                         [](const auto& info) { return info.param.nome; });

}  // namespace
}  // namespace dialogo
