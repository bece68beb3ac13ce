#include "flow/argomenti.h"

#include <getopt.h>

#include <cstdio>

#include "installazione.h"

namespace pareggio {

namespace {

constexpr int AIUTO = 1, VERSIONE = 2;
// getopt_long's code for the program's option i; above any character, so
// that it cannot be mistaken for a short option.
constexpr int PRIMA_SCELTA = 256;

const char* const AIUTO_PAREGGIO =
    "Uso: pareggio [--help | --version]\n"
    "Analisi del punto di pareggio di un costo di produzione. pareggio chiede\n"
    "le coppie osservate (x, la quantità prodotta; y, il costo totale) e il\n"
    "prezzo di vendita, stampa il rapporto e poi mostra due grafici, un tasto\n"
    "ciascuno, in una finestra o dentro il terminale. Le risposte si possono\n"
    "dare da un file, una per riga:  pareggio < esempio.txt\n"
    "\n"
    "  --help     mostra questo aiuto ed esce\n"
    "  --version  mostra la versione ed esce\n"
    "\n"
    "Stato di uscita: 0 riuscito; 1 errore grafico o errore aritmetico;\n"
    "2 riga di comando sbagliata. Guida completa: man pareggio\n";

const char* const USO_PAREGGIO =
    "Uso: pareggio [--help | --version]\n"
    "Le risposte al dialogo si danno sullo standard input:  pareggio < dati.txt\n";

}  // namespace

std::string versioneDi(const char* programma) {
  return std::string(programma) + " " + installazione::VERSIONE +
         "\nCopyright (c) 2026 the pareggio authors\n"
         "Licenza MIT (Expat): è software libero, fornito senza alcuna garanzia.\n";
}

RigaDiComando leggiRigaDiComando(std::span<char* const> argv, std::span<const Opzione> opzioni) {
  RigaDiComando r;
  if (argv.size() < 2) return r;
  std::vector<option> lunghe{{"help", no_argument, nullptr, AIUTO},
                             {"version", no_argument, nullptr, VERSIONE}};
  for (std::size_t i = 0; i < opzioni.size(); ++i)
    lunghe.push_back({opzioni[i].nome, opzioni[i].conValore ? required_argument : no_argument,
                      nullptr, PRIMA_SCELTA + static_cast<int>(i)});
  lunghe.push_back({nullptr, 0, nullptr, 0});

  // getopt_long moves the operands to the end: it works on a copy, so that
  // the caller's argv stays as the program was given it.
  std::vector<char*> copia(argv.begin(), argv.end());
  copia.push_back(nullptr);
  const int n = static_cast<int>(argv.size());
  optind = 0;  // a fresh parse, also after an earlier one
  opterr = 0;  // the messages are ours
  for (;;) {
    const int c = getopt_long(n, copia.data(), ":", lunghe.data(), nullptr);
    if (c == -1) break;
    if (c == AIUTO) {
      r.aiuto = true;
    } else if (c == VERSIONE) {
      r.versione = true;
    } else if (c >= PRIMA_SCELTA) {
      r.scelte.push_back({opzioni[static_cast<std::size_t>(c - PRIMA_SCELTA)].nome,
                          optarg ? optarg : ""});
    } else {
      const std::string data = copia[static_cast<std::size_t>(optind - 1)];
      if (c == ':') {
        r.errore = "l'opzione '" + data + "' richiede un argomento";
      } else if (optopt >= PRIMA_SCELTA || optopt == AIUTO || optopt == VERSIONE) {
        r.errore = "l'opzione '" + data.substr(0, data.find('=')) + "' non accetta argomenti";
      } else if (optopt != 0) {
        r.errore = std::string("opzione non valida '-") + static_cast<char>(optopt) + "'";
      } else {
        r.errore = "opzione non riconosciuta '" + data + "'";
      }
      return r;
    }
  }
  for (int i = optind; i < n; ++i) r.operandi.emplace_back(copia[static_cast<std::size_t>(i)]);
  return r;
}

int rispondiAllaRigaDiComando(std::span<char* const> argv) {
  RigaDiComando r = leggiRigaDiComando(argv);
  // An operand, or a lone "--", asks for nothing this program does.
  if (r.errore.empty() && (!r.operandi.empty() || !(r.aiuto || r.versione)))
    r.errore = "argomento inatteso '" + (r.operandi.empty() ? argv[1] : r.operandi.front()) + "'";
  if (!r.errore.empty()) {
    std::fprintf(stderr, "pareggio: %s\n%s", r.errore.c_str(), USO_PAREGGIO);
    return 2;
  }
  return scriviTesto(r.aiuto ? AIUTO_PAREGGIO : versioneDi("pareggio"), "pareggio");
}

int scriviTesto(const std::string& testo, const char* programma) {
  // A help that could not be written (a full disk, a closed pipe) is a failure.
  if (std::fputs(testo.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "%s: errore di scrittura sullo standard output\n", programma);
    return 1;
  }
  return 0;
}

}  // namespace pareggio
