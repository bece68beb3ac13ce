// The command lines of pareggio and pareggio-png. Both take --help and
// --version; anything else is the program's own. Parsing follows getopt_long
// (long options may be abbreviated, "--" ends the options), but every
// message is written here, in Italian, and nothing is printed while parsing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pareggio {

// A long option of a program besides --help and --version.
struct Opzione {
  const char* nome;        // without the leading "--"
  bool conValore = false;  // takes a value: --nome VALORE or --nome=VALORE
};

// A program's own option as it was given.
struct Scelta {
  std::string nome;
  std::string valore;  // empty for an option without a value
};

struct RigaDiComando {
  bool aiuto = false;                 // --help
  bool versione = false;              // --version
  std::vector<Scelta> scelte;         // the other options, in order
  std::vector<std::string> operandi;  // what is not an option, in order
  std::string errore;                 // not empty: the usage error, one line without newline
};

// Parses argv[1..] against --help, --version and the program's options.
// An unknown option, a missing value, or a value given to an option that
// takes none fills `errore` and stops the parsing there.
RigaDiComando leggiRigaDiComando(std::span<char* const> argv,
                                 std::span<const Opzione> opzioni = {});

struct Aggiunte;

// pareggio's command line: --help, --version, and the options of Aggiunte
// (flow/aggiunte.h), no operand. Called only when there are arguments (with
// none, the dialogue runs as always). Nothing when the run goes on, with
// the options taken into `aggiunte`; otherwise the status to end with,
// after the help or the version on standard output (0), or the usage error
// on standard error (2).
std::optional<int> leggiRigaDiPareggio(std::span<char* const> argv, Aggiunte& aggiunte);

// Writes a help or version text on standard output: 0, or 1 with a message
// on standard error when it could not be written.
int scriviTesto(const std::string& testo, const char* programma);

// The text of --version for the program named.
std::string versioneDi(const char* programma);

}  // namespace pareggio
