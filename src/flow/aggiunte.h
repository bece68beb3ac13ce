// What the options add to the original's run, the same in both programs:
// the annotated charts (--scala, --banda, --prezzi) and the
// cost-volume-profit measures (--volume, --utile, --prezzi), at a level
// (--livello). With none of them a run is exactly the original's.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "flow/argomenti.h"

namespace pareggio {

struct Aggiunte {
  bool scala = false;
  bool banda = false;
  double livello = 0.95;
  bool livelloDato = false;
  std::optional<double> volume;
  std::optional<double> utile;
  std::vector<double> prezzi;

  // The charts carry more than the original's layers (the scale apart).
  bool annotati() const { return banda || !prezzi.empty(); }
  // Measures beyond the report are asked for.
  bool misure() const { return volume || utile || !prezzi.empty(); }
};

// Their entries in a program's option table.
inline constexpr std::array<Opzione, 6> OPZIONI_AGGIUNTE{{{"scala", false},
                                                          {"banda", false},
                                                          {"livello", true},
                                                          {"volume", true},
                                                          {"utile", true},
                                                          {"prezzi", true}}};

// Takes the option c into a when it is one of OPZIONI_AGGIUNTE. Nothing when
// it is not one of them; an empty text when it is and its value is good;
// otherwise the usage error's message (one line, Italian).
std::optional<std::string> leggiAggiunta(const Scelta& c, Aggiunte& a);

// A level strictly between 0 and 1, written as a decimal number; any such
// double, the subnormal ones too.
std::optional<double> leggiLivello(const std::string& testo);

// A finite number in decimal notation (no nan, inf or hexadecimal), the
// whole text.
std::optional<double> leggiNumero(const std::string& testo);

// A comma-separated list of such numbers, none empty.
std::optional<std::vector<double>> leggiLista(const std::string& testo);

}  // namespace pareggio
