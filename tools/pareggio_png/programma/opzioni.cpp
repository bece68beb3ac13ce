#include "programma/opzioni.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "installazione.h"

namespace pareggio {

namespace {

// A level strictly between 0 and 1, written as a whole decimal number. Any
// such double is a level, the subnormal ones too (strtod says ERANGE for
// them, yet gives the value); one that rounds to 0 is not.
std::optional<double> leggiLivello(const std::string& t) {
  if (t.empty()) return std::nullopt;
  char* fine = nullptr;
  errno = 0;
  const double v = std::strtod(t.c_str(), &fine);
  if ((errno != 0 && errno != ERANGE) || *fine != '\0' || !std::isfinite(v) || !(v > 0 && v < 1))
    return std::nullopt;
  return v;
}

}  // namespace

const std::array<Opzione, 5> OPZIONI_PAREGGIO_PNG{{{"scala", false},
                                                   {"svg", false},
                                                   {"solo-svg", false},
                                                   {"json", true},
                                                   {"livello", true}}};

std::optional<std::string> leggiScelte(const RigaDiComando& r, Scelte& s) {
  bool livelloDato = false, svg = false, soloSvg = false;
  for (const Scelta& c : r.scelte) {
    const std::string n = c.nome;
    if (n == "scala") {
      s.scala = true;
    } else if (n == "svg") {
      svg = true;
    } else if (n == "solo-svg") {
      soloSvg = true;
    } else if (n == "json") {
      if (c.valore.empty() || c.valore.back() == '/')
        return "l'opzione '--json' richiede il nome di un file, non '" + c.valore + "'";
      s.json = c.valore;
    } else if (n == "livello") {
      const auto v = leggiLivello(c.valore);
      if (!v) return "livello non valido '" + c.valore + "': un numero fra 0 e 1 esclusi, come 0.95";
      s.livello = *v;
      livelloDato = true;
    }
  }
  if (svg && soloSvg) return "le opzioni '--svg' e '--solo-svg' si escludono a vicenda";
  s.svg = svg || soloSvg;
  s.png = !soloSvg;
  if (livelloDato && !s.json) return "l'opzione '--livello' vale solo con '--json'";
  if (r.operandi.empty()) return "manca la cartella dei grafici";
  if (r.operandi.size() > 1) return "argomento in più '" + r.operandi[1] + "': la cartella è una sola";
  if (r.operandi[0].empty()) return "il nome della cartella è vuoto";
  s.cartella = r.operandi[0];
  return std::nullopt;
}

std::string aiutoDiPareggioPng() {
  return std::string(
             "Uso: pareggio-png [OPZIONE]... CARTELLA\n"
             "Legge il dialogo di pareggio dallo standard input (le stesse domande e lo\n"
             "stesso rapporto, senza attese di tasti) e scrive i due grafici come\n"
             "CARTELLA/grafico1.png e CARTELLA/grafico2.png (640 x 480, 16 colori).\n"
             "I file dell'esecuzione si sostituiscono tutti insieme, o nessuno.\n"
             "\n"
             "  --scala         tacche e numeri sugli assi, i nomi degli assi e le\n"
             "                  coordinate del punto di equilibrio\n"
             "  --svg           scrive anche grafico1.svg e grafico2.svg\n"
             "  --solo-svg      scrive solo grafico1.svg e grafico2.svg, niente PNG\n"
             "  --json FILE     scrive l'analisi in FILE (JSON); con - sullo standard\n"
             "                  output, dopo il rapporto, come sua ultima riga; schema:\n"
             "                  ") +
         installazione::CARTELLA_DOCUMENTI +
         "/json.md\n"
         "  --livello L     livello dell'intervallo del punto di equilibrio in --json,\n"
         "                  fra 0 e 1 esclusi (predefinito 0.95)\n"
         "  --help          mostra questo aiuto ed esce\n"
         "  --version       mostra la versione ed esce\n"
         "\n"
         "Stato di uscita: 0 riuscito; 1 errore (cartella, grafica, aritmetica o\n"
         "memoria); 2 riga di comando sbagliata. Guida completa: man pareggio-png\n";
}

const char* const USO_PAREGGIO_PNG =
    "Uso: pareggio-png [--scala] [--svg | --solo-svg] [--json FILE [--livello L]] CARTELLA\n"
    "Prova 'pareggio-png --help' per maggiori informazioni.\n";

}  // namespace pareggio
