/*
 * Parses a command line with getopt_long into a RigaDiComando, then decides whether pareggio goes
 * on or ends with a status. leggiRigaDiComando only collects what was given and the first error;
 * leggiRigaDiPareggio interprets the options through leggiAggiunta, adds its own checks and does
 * the printing. A usage error comes before help and version, so neither is shown on a wrong line.
 * The parser resets and uses getopt's global variables, so two parses must not run at the same
 * time.
 */
#include "flow/argomenti.h"

#include <getopt.h>

#include <cstdio>

#include "flow/aggiunte.h"
#include "flow/stampa.h"
#include "installazione.h"

namespace pareggio {

namespace {

// Both differ from 0, which getopt_long leaves in optopt for a long option it does not recognise;
// the choice of error message depends on that.
constexpr int AIUTO = 1, VERSIONE = 2;
// getopt_long's code for the program's option i; above any character, so
// that it cannot be mistaken for a short option.
constexpr int PRIMA_SCELTA = 256;

const char* const AIUTO_PAREGGIO =
    "Uso: pareggio [OPZIONE]...\n"
    "Analisi del punto di equilibrio di un costo di produzione. pareggio chiede\n"
    "le coppie osservate (x, la quantità prodotta; y, il costo totale) e il\n"
    "prezzo di vendita, stampa il rapporto e poi mostra due grafici, un tasto\n"
    "ciascuno, in una finestra o dentro il terminale. Le risposte si possono\n"
    "dare da un file, una per riga:  pareggio < esempio.txt\n"
    "Senza opzioni, il programma originale, cifra per cifra e pixel per pixel.\n"
    "\n"
    "  --scala         tacche e numeri sugli assi, i nomi degli assi e le\n"
    "                  coordinate del punto di equilibrio\n"
    "  --banda         sui grafici le bande della retta dei costi, il campo\n"
    "                  osservato e l'intervallo del punto di equilibrio\n"
    "  --livello L     livello delle bande e degli intervalli, fra 0 e 1\n"
    "                  esclusi (predefinito 0.95)\n"
    "  --volume Q      dopo il rapporto: utile, margine di sicurezza, leva\n"
    "                  operativa e prezzo di equilibrio alla quantità Q\n"
    "  --utile U       dopo il rapporto: la quantità che dà l'utile U\n"
    "  --prezzi P,...  dopo il rapporto il punto di equilibrio a ciascun\n"
    "                  prezzo, e la sua retta dei ricavi sul secondo grafico\n"
    "  --help          mostra questo aiuto ed esce\n"
    "  --version       mostra la versione ed esce\n"
    "\n"
    "Stato di uscita: 0 riuscito; 1 errore grafico o errore aritmetico;\n"
    "2 riga di comando sbagliata. Guida completa: man pareggio\n";

const char* const USO_PAREGGIO =
    "Uso: pareggio [OPZIONE]...\n"
    "Le risposte al dialogo si danno sullo standard input:  pareggio < dati.txt\n"
    "Prova 'pareggio --help' per maggiori informazioni.\n";

}  // namespace

// The qualified installazione::VERSIONE is the version's text; the plain VERSIONE in this file is
// an option code.
std::string versioneDi(const char* programma) {
  return std::string(programma) + " " + installazione::VERSIONE +
         "\nCopyright (c) 2026 the pareggio authors\n"
         "Licenza MIT (Expat): è software libero, fornito senza alcuna garanzia.\n";
}

RigaDiComando leggiRigaDiComando(std::span<char* const> argv, std::span<const Opzione> opzioni) {
  RigaDiComando r;
  if (argv.size() < 2) return r;
  // The program's options follow these two, option i with the code PRIMA_SCELTA + i: "livello", at
  // index 2 of OPZIONI_AGGIUNTE, gets 258, and 258 - 256 leads back to its entry.
  std::vector<option> lunghe{{"help", no_argument, nullptr, AIUTO},
                             {"version", no_argument, nullptr, VERSIONE}};
  for (std::size_t i = 0; i < opzioni.size(); ++i)
    lunghe.push_back({opzioni[i].nome, opzioni[i].conValore ? required_argument : no_argument,
                      nullptr, PRIMA_SCELTA + static_cast<int>(i)});
  // getopt_long finds the end of the table by this entry of zeros.
  lunghe.push_back({nullptr, 0, nullptr, 0});

  // getopt_long moves the operands to the end: it works on a copy, so that
  // the caller's argv stays as the program was given it.
  std::vector<char*> copia(argv.begin(), argv.end());
  // Ends the copy with a null pointer, as a program's argv does; n does not count it.
  copia.push_back(nullptr);
  const int n = static_cast<int>(argv.size());
  optind = 0;  // a fresh parse, also after an earlier one
  opterr = 0;  // the messages are ours
  for (;;) {
    // The ":" string names no short option, so any "-x" is an error. Its leading colon makes a
    // missing value come back as ':' instead of '?', which keeps the two errors apart below.
    const int c = getopt_long(n, copia.data(), ":", lunghe.data(), nullptr);
    if (c == -1) break;
    if (c == AIUTO) {
      r.aiuto = true;
    } else if (c == VERSIONE) {
      r.versione = true;
    } else if (c >= PRIMA_SCELTA) {
      // Takes the full name from the table, so that "--liv 0.9" is recorded as "livello"; the
      // value is copied out of the argument.
      r.scelte.push_back(
          {opzioni[static_cast<std::size_t>(c - PRIMA_SCELTA)].nome, optarg ? optarg : ""});
    } else {
      // optind already points past the long option that failed, so the element before it is the
      // option as the user typed it, abbreviation included.
      const std::string data = copia[static_cast<std::size_t>(optind - 1)];
      if (c == ':') {
        r.errore = "l'opzione '" + data + "' richiede un argomento";
      } else if (optopt >= PRIMA_SCELTA || optopt == AIUTO || optopt == VERSIONE) {
        // For a refused value optopt holds the code of the option that takes none. The text is cut
        // at '=': "--banda=3" is reported as '--banda'.
        r.errore = "l'opzione '" + data.substr(0, data.find('=')) + "' non accetta argomenti";
      } else if (optopt != 0) {
        r.errore = std::string("opzione non valida '-") + static_cast<char>(optopt) + "'";
      } else {
        r.errore = "opzione non riconosciuta '" + data + "'";
      }
      return r;
    }
  }
  // By now getopt_long has moved the operands behind the options and passed over a "--", so they
  // are the elements from optind on.
  for (int i = optind; i < n; ++i) r.operandi.emplace_back(copia[static_cast<std::size_t>(i)]);
  return r;
}

// The caller must have at least one argument, since argv[1] is read below. When a status comes
// back, `aggiunte` may already hold the options taken before the error or beside --help.
std::optional<int> leggiRigaDiPareggio(std::span<char* const> argv, Aggiunte& aggiunte) {
  RigaDiComando r = leggiRigaDiComando(argv, OPZIONI_AGGIUNTE);
  for (const Scelta& c : r.scelte) {
    // The first error is the one reported: after a parsing error no option is taken, and after a
    // bad value the later ones are not looked at.
    if (!r.errore.empty()) break;
    if (const auto errore = leggiAggiunta(c, aggiunte); errore && !errore->empty())
      r.errore = *errore;
  }
  // An operand, or a lone "--", asks for nothing this program does.
  if (r.errore.empty() && !r.operandi.empty())
    r.errore = "argomento inatteso '" + r.operandi.front() + "'";
  // With no option, operand or error left, the arguments held just "--". It is read from argv, as
  // r keeps no trace of it.
  if (r.errore.empty() && r.scelte.empty() && !(r.aiuto || r.versione))
    r.errore = "argomento inatteso '" + std::string(argv[1]) + "'";
  // A level alone would change nothing in the run, so it needs an option that uses it. This check
  // must follow the loop, because --livello may come before --banda.
  if (r.errore.empty() && aggiunte.livelloDato && !aggiunte.banda && !aggiunte.misure())
    r.errore = "l'opzione '--livello' vale solo con '--banda', '--volume', '--utile' o '--prezzi'";
  if (!r.errore.empty()) {
    std::fprintf(stderr, "pareggio: %s\n%s", r.errore.c_str(), USO_PAREGGIO);
    return 2;
  }
  // With both options given, the help is shown and the version is not.
  if (r.aiuto || r.versione)
    return scriviTesto(r.aiuto ? AIUTO_PAREGGIO : versioneDi("pareggio"), "pareggio");
  return std::nullopt;
}

// The flush belongs to the test: a short text may stay in stdout's buffer, where fputs succeeds
// and the failed write appears only at fflush.
int scriviTesto(const std::string& testo, const char* programma) {
  // A help that could not be written (a full disk, a closed pipe) is a failure.
  if (std::fputs(testo.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    erroreDiScrittura(programma);
    return 1;
  }
  return 0;
}

}  // namespace pareggio
