// pareggio-png's command line: its options, what they choose, and the texts
// of its --help and of a usage error. The parsing itself is the one both
// programs share (flow/argomenti.h).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "flow/aggiunte.h"
#include "flow/argomenti.h"

namespace pareggio {

// What a run of pareggio-png is asked to write.
struct Scelte {
  std::string cartella;
  bool png = true;
  bool svg = false;
  std::optional<std::string> json;
  std::optional<std::string> csv;
  // The annotated charts, and the measures written into the JSON.
  Aggiunte aggiunte;
};

// The options besides --help and --version.
extern const std::array<Opzione, 10> OPZIONI_PAREGGIO_PNG;

// Fills `s` from a parsed command line without a usage error. Nothing when
// the choices are good; otherwise the usage error's message, one line.
std::optional<std::string> leggiScelte(const RigaDiComando& r, Scelte& s);

// The text of --help (it names where the JSON schema is installed), and
// the lines after a usage error's message: the usage, then the hint.
std::string aiutoDiPareggioPng();
extern const char* const USO_PAREGGIO_PNG;

}  // namespace pareggio
