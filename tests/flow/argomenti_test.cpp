// The command line as both programs parse it: --help and --version, a
// program's own options with and without values, abbreviations, operands
// in any place, "--", and each usage error, which stops the parsing.
#include "flow/argomenti.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pareggio {
namespace {

// A table like pareggio-png's: two options share the prefix "s".
const Opzione OPZIONI[] = {{"svg"}, {"solo-svg"}, {"json", true}, {"livello", true}};

struct Caso {
  const char* nome;
  std::vector<std::string> argomenti;  // after the program's name
  bool aiuto = false, versione = false;
  std::vector<std::pair<std::string, std::string>> scelte{};
  std::vector<std::string> operandi{};
  std::string errore{};
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

const Caso CASI[] = {
    {.nome = "Nulla", .argomenti = {}},
    {.nome = "Aiuto", .argomenti = {"--help"}, .aiuto = true},
    {.nome = "Versione", .argomenti = {"--version"}, .versione = true},
    {.nome = "AiutoAbbreviato", .argomenti = {"--he"}, .aiuto = true},
    {.nome = "ValoreSeparato",
     .argomenti = {"--json", "r.json", "dir"},
     .scelte = {{"json", "r.json"}},
     .operandi = {"dir"}},
    {.nome = "ValoreConUguale", .argomenti = {"--json=r.json"}, .scelte = {{"json", "r.json"}}},
    {.nome = "ValoreCheSembraUnOpzione",
     .argomenti = {"--json", "--svg"},
     .scelte = {{"json", "--svg"}}},
    {.nome = "AbbreviazioneUnivoca",
     .argomenti = {"--so", "dir"},
     .scelte = {{"solo-svg", ""}},
     .operandi = {"dir"}},
    {.nome = "OperandiInOgniPosto",
     .argomenti = {"a", "--svg", "b"},
     .scelte = {{"svg", ""}},
     .operandi = {"a", "b"}},
    {.nome = "SceltePiuVolteInOrdine",
     .argomenti = {"--livello", "0.9", "--livello=0.8"},
     .scelte = {{"livello", "0.9"}, {"livello", "0.8"}}},
    {.nome = "DopoDoppioTrattinoSoloOperandi",
     .argomenti = {"--", "--svg", "-x"},
     .operandi = {"--svg", "-x"}},
    {.nome = "UnTrattinoEUnOperando", .argomenti = {"-"}, .operandi = {"-"}},
    {.nome = "ValoreMancante",
     .argomenti = {"--json"},
     .errore = "l'opzione '--json' richiede un argomento"},
    {.nome = "ValoreNonVoluto",
     .argomenti = {"--svg=1"},
     .errore = "l'opzione '--svg' non accetta argomenti"},
    {.nome = "ValoreNonVolutoDaHelp",
     .argomenti = {"--help=x"},
     .errore = "l'opzione '--help' non accetta argomenti"},
    {.nome = "OpzioneCorta", .argomenti = {"-x"}, .errore = "opzione non valida '-x'"},
    {.nome = "OpzioneSconosciuta",
     .argomenti = {"--boh"},
     .errore = "opzione non riconosciuta '--boh'"},
    {.nome = "AbbreviazioneAmbigua",
     .argomenti = {"--s"},
     .errore = "opzione non riconosciuta '--s'"},
    {.nome = "LErroreFermaTutto",
     .argomenti = {"--svg", "--boh", "--help", "dir"},
     .scelte = {{"svg", ""}},
     .errore = "opzione non riconosciuta '--boh'"},
};

// argv as main receives it: writable strings, the program's name first.
struct Argv {
  explicit Argv(const std::vector<std::string>& argomenti) : testi{"pareggio-png"} {
    testi.insert(testi.end(), argomenti.begin(), argomenti.end());
    for (std::string& t : testi) puntatori.push_back(t.data());
  }
  std::vector<std::string> testi;
  std::vector<char*> puntatori;
};

class RigaDiComandoLetta : public ::testing::TestWithParam<Caso> {};

TEST_P(RigaDiComandoLetta, ComeAtteso) {
  const Caso& c = GetParam();
  Argv a(c.argomenti);
  const std::vector<char*> prima = a.puntatori;
  // Twice: a parse starts afresh whatever an earlier one left.
  for (int volta = 0; volta < 2; ++volta) {
    const RigaDiComando r = leggiRigaDiComando(a.puntatori, OPZIONI);
    EXPECT_EQ(r.aiuto, c.aiuto);
    EXPECT_EQ(r.versione, c.versione);
    std::vector<std::pair<std::string, std::string>> scelte;
    for (const Scelta& s : r.scelte) scelte.emplace_back(s.nome, s.valore);
    EXPECT_EQ(scelte, c.scelte);
    EXPECT_EQ(r.operandi, c.operandi);
    EXPECT_EQ(r.errore, c.errore);
  }
  // The caller's argv is left in the order it was given.
  EXPECT_EQ(a.puntatori, prima);
}

INSTANTIATE_TEST_SUITE_P(Casi, RigaDiComandoLetta, ::testing::ValuesIn(CASI),
                         [](const auto& info) { return std::string(info.param.nome); });

// pareggio has no options of its own: a pareggio-png option is unknown.
TEST(RigaDiComandoSenzaOpzioni, UnOpzioneAltruiNonERiconosciuta) {
  Argv a({"--svg"});
  EXPECT_EQ(leggiRigaDiComando(a.puntatori).errore, "opzione non riconosciuta '--svg'");
}

}  // namespace
}  // namespace pareggio
