/*
 * Turns the parsed command line into the choices the run follows, and holds the option table, the
 * help text and the short usage text. The table goes to the command line parser together with the
 * arguments; its result comes to leggiScelte, which fills a Scelte and returns an error message,
 * or nullopt when the choices are consistent. Options are read first and checked against each
 * other afterwards, so their order on the command line doesn't matter to those checks. After an
 * error the Scelte may be half filled: main prints the message and exits with 2 without using it.
 */
#include "programma/opzioni.h"

#include "installazione.h"

namespace pareggio {

namespace {

// The name of a file: not empty, not a folder's.
bool nomeDiFile(const std::string& t) { return !t.empty() && t.back() != '/'; }

}  // namespace

// The four options named here take slots 0 to 3 and the shared ones follow from slot 4, so
// OPZIONI_AGGIUNTE may have at most six entries. Adding an option here means raising both the
// array's size and the offset 4.
const std::array<Opzione, 10> OPZIONI_PAREGGIO_PNG = [] {
  std::array<Opzione, 10> o{{{"svg", false}, {"solo-svg", false}, {"json", true}, {"csv", true}}};
  for (std::size_t i = 0; i < OPZIONI_AGGIUNTE.size(); ++i) o[4 + i] = OPZIONI_AGGIUNTE[i];
  return o;
}();

std::optional<std::string> leggiScelte(const RigaDiComando& r, Scelte& s) {
  bool svg = false, soloSvg = false;
  Aggiunte& a = s.aggiunte;
  for (const Scelta& c : r.scelte) {
    // Three outcomes: no value means the option isn't a shared one and is tried below, an empty
    // string that it was taken, any other text is the error.
    if (const auto errore = leggiAggiunta(c, a)) {
      if (!errore->empty()) return errore;
      continue;
    }
    const std::string& n = c.nome;
    if (n == "svg") {
      svg = true;
    } else if (n == "solo-svg") {
      soloSvg = true;
    } else if (n == "json" || n == "csv") {
      // A lone "-" passes this test; a repeated option keeps its last value.
      if (!nomeDiFile(c.valore))
        return "l'opzione '--" + n + "' richiede il nome di un file, non '" + c.valore + "'";
      (n == "json" ? s.json : s.csv) = c.valore;
    }
  }
  if (svg && soloSvg) return "le opzioni '--svg' e '--solo-svg' si escludono a vicenda";
  s.svg = svg || soloSvg;
  s.png = !soloSvg;
  // Tested by livelloDato, since the level has a default and its value alone wouldn't tell whether
  // it was given.
  if (a.livelloDato && !s.json && !s.csv && !a.banda)
    return "l'opzione '--livello' vale solo con '--json', '--csv' o '--banda'";
  if ((a.volume || a.utile) && !s.json)
    return "le opzioni '--volume' e '--utile' valgono solo con '--json'";
  // Names are compared as typed, so "-" for both is refused too.
  if (s.json && s.csv && *s.json == *s.csv) return "'--json' e '--csv' nominano lo stesso file";
  if (r.operandi.empty()) return "manca la cartella dei grafici";
  if (r.operandi.size() > 1)
    return "argomento in più '" + r.operandi[1] + "': la cartella è una sola";
  if (r.operandi[0].empty()) return "il nome della cartella è vuoto";
  s.cartella = r.operandi[0];
  return std::nullopt;
}

std::string aiutoDiPareggioPng() {
  // A std::string from the start, because + can't join two literals.
  return std::string(
             "Uso: pareggio-png [OPZIONE]... CARTELLA\n"
             "Legge il dialogo di pareggio dallo standard input (le stesse domande e lo\n"
             "stesso rapporto, senza attese di tasti) e scrive i due grafici come\n"
             "CARTELLA/grafico1.png e CARTELLA/grafico2.png (640 x 480, 16 colori).\n"
             "I file dell'esecuzione si sostituiscono tutti insieme, o nessuno.\n"
             "\n"
             "  --scala         tacche e numeri sugli assi, i nomi degli assi e le\n"
             "                  coordinate del punto di equilibrio\n"
             "  --banda         sui grafici le bande della retta dei costi, il campo\n"
             "                  osservato e l'intervallo del punto di equilibrio\n"
             "  --svg           scrive anche grafico1.svg e grafico2.svg\n"
             "  --solo-svg      scrive solo grafico1.svg e grafico2.svg, niente PNG\n"
             "  --json FILE     scrive l'analisi in FILE (JSON); con - sullo standard\n"
             "                  output, dopo il rapporto, come sua ultima riga; schema:\n"
             "                  ") +
         installazione::CARTELLA_DOCUMENTI +
         "/json.md\n"
         "  --csv FILE      scrive in FILE una riga per punto: x, y, costo stimato,\n"
         "                  residuo e le bande della retta dei costi (CSV, RFC 4180);\n"
         "                  con - sullo standard output, dopo il rapporto\n"
         "  --livello L     livello degli intervalli e delle bande in --json, --csv e\n"
         "                  --banda, fra 0 e 1 esclusi (predefinito 0.95)\n"
         "  --volume Q      in --json: utile, margine di sicurezza, leva operativa e\n"
         "                  prezzo di equilibrio alla quantità Q\n"
         "  --utile U       in --json: la quantità che dà l'utile U\n"
         "  --prezzi P,...  il punto di equilibrio a ciascun prezzo in --json, e la\n"
         "                  sua retta dei ricavi sul secondo grafico\n"
         "  --help          mostra questo aiuto ed esce\n"
         "  --version       mostra la versione ed esce\n"
         "\n"
         "Stato di uscita: 0 riuscito; 1 errore (cartella, grafica, aritmetica o\n"
         "memoria); 2 riga di comando sbagliata. Guida completa: man pareggio-png\n";
}

const char* const USO_PAREGGIO_PNG =
    "Uso: pareggio-png [OPZIONE]... CARTELLA\n"
    "Prova 'pareggio-png --help' per maggiori informazioni.\n";

}  // namespace pareggio
