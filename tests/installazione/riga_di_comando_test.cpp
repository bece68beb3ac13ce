// The command lines of the release programs: --help and --version answer
// and exit 0, anything else is a usage error (status 2) before any prompt,
// and with no argument pareggio runs its dialogue as always.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processo.h"

namespace {

using namespace std::chrono_literals;

struct Caso {
  std::string programma;
  std::vector<std::string> argomenti;
  int stato;
  std::string inizioOut;  // stdout begins with it (all of it when esatto)
  std::string inizioErr;  // the same for stderr
  bool esatto = false;
};

const std::string USO = "Uso: pareggio [OPZIONE]...\n";
const std::string USO_PNG =
    "Uso: pareggio-png [OPZIONE]... CARTELLA\n"
    "Prova 'pareggio-png --help' per maggiori informazioni.\n";
const std::string VERSIONE = PAREGGIO_VERSIONE;
// The lines after the version, as GNU programs give them.
const std::string LICENZA =
    "Copyright (c) 2026 the pareggio authors\n"
    "Licenza MIT (Expat): è software libero, fornito senza alcuna garanzia.\n";

const std::vector<Caso> casi = {
    {"pareggio", {"--help"}, 0, USO, "", false},
    {"pareggio", {"--he"}, 0, USO, "", false},  // getopt's abbreviations
    {"pareggio", {"--version"}, 0, "pareggio " + VERSIONE + "\n" + LICENZA, "", true},
    {"pareggio", {"--help", "--version"}, 0, USO, "", false},
    {"pareggio", {"--aiuto"}, 2, "", "pareggio: opzione non riconosciuta '--aiuto'\n" + USO, false},
    {"pareggio", {"-h"}, 2, "", "pareggio: opzione non valida '-h'\n" + USO, false},
    {"pareggio",
     {"--version=2"},
     2,
     "",
     "pareggio: l'opzione '--version' non accetta argomenti\n",
     false},
    {"pareggio", {"dati.txt"}, 2, "", "pareggio: argomento inatteso 'dati.txt'\n" + USO, false},
    {"pareggio", {"--help", "dati.txt"}, 2, "", "pareggio: argomento inatteso 'dati.txt'\n", false},
    {"pareggio", {"--"}, 2, "", "pareggio: argomento inatteso '--'\n", false},
    {"pareggio", {""}, 2, "", "pareggio: argomento inatteso ''\n", false},
    {"pareggio",
     {"--banda", "dati.txt"},
     2,
     "",
     "pareggio: argomento inatteso 'dati.txt'\n",
     false},
    {"pareggio",
     {"--volume", "5kg"},
     2,
     "",
     "pareggio: valore non valido per '--volume': '5kg' non è un numero finito\n",
     false},
    {"pareggio-png", {"--help"}, 0, "Uso: pareggio-png [OPZIONE]... CARTELLA\n", "", false},
    {"pareggio-png", {"--version"}, 0, "pareggio-png " + VERSIONE + "\n" + LICENZA, "", true},
    {"pareggio-png",
     {"--righello"},
     2,
     "",
     "pareggio-png: opzione non riconosciuta '--righello'\n" + USO_PNG,
     true},
    {"pareggio-png",
     {"--", "--help"},
     1,
     "",
     "pareggio-png: --help: file o cartella inesistente\n",
     true},
};

TEST(RigaDiComando, OgniCasoDellaTabella) {
  const std::string esempio =
      prova::leggiFile(std::string(PAREGGIO_SOURCE_DIR) + "/esempi/esempio.txt");
  for (const auto& c : casi) {
    std::string nome = c.programma;
    for (const auto& a : c.argomenti) nome += " '" + a + "'";
    SCOPED_TRACE(nome);
    prova::Opzioni o;
    o.argv = {prova::programma(c.programma)};
    o.argv.insert(o.argv.end(), c.argomenti.begin(), c.argomenti.end());
    o.stdinTesto = esempio;  // answers that must not be asked for
    prova::Processo p(std::move(o));
    p.attendi(p.finito(), 10s);
    EXPECT_EQ(p.stato(), c.stato);
    if (c.esatto) {
      EXPECT_EQ(p.stdoutTesto(), c.inizioOut);
      EXPECT_EQ(p.stderrTesto(), c.inizioErr);
    } else {
      EXPECT_TRUE(p.stdoutTesto().starts_with(c.inizioOut)) << p.stdoutTesto();
      EXPECT_TRUE(p.stderrTesto().starts_with(c.inizioErr)) << p.stderrTesto();
      if (c.inizioOut.empty()) {
        EXPECT_EQ(p.stdoutTesto(), "");
      }
      if (c.inizioErr.empty()) {
        EXPECT_EQ(p.stderrTesto(), "");
      }
    }
    EXPECT_EQ(p.terminale().find("Acquisizione"), std::string::npos) << "a prompt on the terminal";
  }
}

// With no argument, the dialogue and its report as ever: the example's
// expected report, then the chart phase with no screen.
TEST(RigaDiComando, SenzaArgomentiIlDialogo) {
  for (const std::string nome : {"esempio", "venti_negativi"}) {
    SCOPED_TRACE(nome);
    const std::string base = std::string(PAREGGIO_SOURCE_DIR) + "/esempi/" + nome;
    prova::Opzioni o;
    o.argv = {prova::programma("pareggio")};
    o.stdinTesto = prova::leggiFile(base + ".txt");
    o.senzaTerminale = true;
    prova::Processo p(std::move(o));
    p.attendi(p.finito(), 10s);
    EXPECT_EQ(p.stato(), 1);
    EXPECT_EQ(p.stdoutTesto(), prova::leggiFile(base + ".rapporto.txt") +
                                   "Errore grafico: Graphics hardware not detected\n"
                                   "Premi un qualsiasi tasto per continuare:");
    EXPECT_EQ(p.stderrTesto(), "");
  }
}

}  // namespace
