#include "programma/opzioni.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace pareggio {

namespace {

// A level strictly between 0 and 1, written as a whole decimal number.
std::optional<double> leggiLivello(const std::string& t) {
  if (t.empty()) return std::nullopt;
  char* fine = nullptr;
  errno = 0;
  const double v = std::strtod(t.c_str(), &fine);
  if (errno != 0 || *fine != '\0' || !std::isfinite(v) || !(v > 0 && v < 1)) return std::nullopt;
  return v;
}

}  // namespace

const std::array<Opzione, 5> OPZIONI_PAREGGIO_PNG{{{"scala", false},
                                                   {"svg", false},
                                                   {"solo-svg", false},
                                                   {"json", true},
                                                   {"livello", true}}};

std::optional<std::string> leggiScelte(const RigaDiComando& r, Scelte& s) {
  bool livelloDato = false;
  for (const Scelta& c : r.scelte) {
    const std::string n = c.nome;
    if (n == "scala") {
      s.scala = true;
    } else if (n == "svg") {
      s.svg = true;
    } else if (n == "solo-svg") {
      s.svg = true;
      s.png = false;
    } else if (n == "json") {
      if (c.valore.empty() || c.valore.back() == '/')
        return "l'opzione '--json' vuole il nome di un file, non '" + c.valore + "'";
      s.json = c.valore;
    } else if (n == "livello") {
      const auto v = leggiLivello(c.valore);
      if (!v) return "livello non valido '" + c.valore + "': un numero fra 0 e 1 esclusi, come 0.95";
      s.livello = *v;
      livelloDato = true;
    }
  }
  if (livelloDato && !s.json) return "l'opzione '--livello' vale solo con '--json'";
  if (r.operandi.size() != 1 || r.operandi[0].empty()) return "";
  s.cartella = r.operandi[0];
  return std::nullopt;
}

const char* const AIUTO_PAREGGIO_PNG =
    "Uso: pareggio-png [OPZIONE]... CARTELLA\n"
    "Legge il dialogo di pareggio dallo standard input (le stesse domande e lo\n"
    "stesso rapporto, senza attese di tasti) e scrive i due grafici come\n"
    "CARTELLA/grafico1.png e CARTELLA/grafico2.png (640 x 480, 16 colori).\n"
    "I file della corsa si sostituiscono tutti insieme, o nessuno.\n"
    "\n"
    "  --scala         tacche e numeri sugli assi, i nomi degli assi e le\n"
    "                  coordinate del punto di pareggio\n"
    "  --svg           scrive anche grafico1.svg e grafico2.svg\n"
    "  --solo-svg      scrive solo grafico1.svg e grafico2.svg, niente PNG\n"
    "  --json FILE     scrive l'analisi in FILE (JSON, schema: docs/json.md)\n"
    "  --livello L     livello dell'intervallo del pareggio in --json, fra 0\n"
    "                  e 1 esclusi (predefinito 0.95)\n"
    "  --help          mostra questo aiuto ed esce\n"
    "  --version       mostra la versione ed esce\n"
    "\n"
    "Stato di uscita: 0 riuscito; 1 errore (cartella, grafica o aritmetica);\n"
    "2 riga di comando sbagliata. Guida completa: man pareggio-png\n";

// Its first line is the one scripts have always seen.
const char* const USO_PAREGGIO_PNG =
    "usage: pareggio-png DIR\n"
    "       pareggio-png [--scala] [--svg | --solo-svg] [--json FILE [--livello L]] DIR\n"
    "Reads the dialogue on standard input and writes "
    "DIR/grafico1.png and DIR/grafico2.png.\n";

}  // namespace pareggio
