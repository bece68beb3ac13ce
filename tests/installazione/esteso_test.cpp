// How pareggio hands its options to pareggio-esteso, in small installations
// laid out in a fresh folder: beside pareggio (a build tree) or in the
// programs' internal folder (libexec/pareggio), the first that runs wins;
// none that runs is an Italian message and status 1 before any prompt. The
// arguments, argv[0] included, and standard input reach it unchanged, and
// an installed pareggio-esteso finds its driver file like pareggio does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "copia_programma.h"
#include "installazione.h"
#include "processo.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string ESEMPIO =
    prova::leggiFile(std::string(PAREGGIO_SOURCE_DIR) + "/esempi/esempio.txt");
const std::string RAPPORTO =
    prova::leggiFile(std::string(PAREGGIO_SOURCE_DIR) + "/esempi/esempio.rapporto.txt");
const std::string NON_SI_PUO =
    "pareggio: le opzioni richiedono pareggio-esteso, che non si può eseguire: ";
// The chart phase with no screen, after the driver file was found.
const std::string SENZA_SCHERMO =
    "Errore grafico: Graphics hardware not detected\nPremi un qualsiasi tasto per continuare:";

// What lies where pareggio-esteso is looked for.
enum class Esteso { nessuno, eco, vero, nonEseguibile, cartella, testo };

// r/bin/pareggio, its internal folder r/bin/../libexec/pareggio, its data
// folder r/share/pareggio (empty), and a configured data folder that is
// never there.
struct Installazione {
  prova::CartellaTemporanea radice;
  fs::path r = fs::path(radice.percorso());
  fs::path bin = r / "bin";
  fs::path interna = (bin / pareggio::installazione::ESTESO_DAL_PROGRAMMA).lexically_normal();
  fs::path dati = (bin / pareggio::installazione::DATI_DAL_PROGRAMMA).lexically_normal();
  fs::path programma = bin / "pareggio";

  Installazione() {
    for (const fs::path& p : {bin, interna, dati}) fs::create_directories(p);
    prova::copiaProgramma("pareggio", programma, (r / "configurata").string());
  }

  void metti(const fs::path& cartella, Esteso e) const {
    const fs::path p = cartella / "pareggio-esteso";
    switch (e) {
      case Esteso::nessuno: break;
      case Esteso::eco: fs::copy_file(fs::path(prova::cartellaProve()) / "eco_argomenti", p); break;
      case Esteso::vero:
        prova::copiaProgramma("pareggio-esteso", p, (r / "configurata").string());
        break;
      case Esteso::nonEseguibile:
        fs::copy_file(fs::path(prova::cartellaProve()) / "eco_argomenti", p);
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
        break;
      case Esteso::cartella: fs::create_directory(p); break;
      case Esteso::testo:
        std::ofstream(p) << "non un programma\n";
        fs::permissions(p, fs::perms::owner_all);
        break;
    }
  }

  void driverNeiDati() const {
    fs::copy_file(fs::path(prova::cartellaBin()) / "vga16.drv", dati / "vga16.drv");
  }
};

// A run with no terminal, in the folder `dove`.
prova::Esito esegui(std::vector<std::string> argv, const std::string& dove,
                    const std::string& ingresso = ESEMPIO) {
  return prova::esegui(std::move(argv), ingresso, dove);
}

struct Caso {
  const char* nome;
  Esteso accanto, interno;
  std::string errore;      // empty: the stand-in runs, the one of `vince`
  const char* vince = "";  // "bin" or "interna"
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

class Ricerca : public testing::TestWithParam<Caso> {};

TEST_P(Ricerca, IlPrimoCheSiPuoEseguire) {
  const Caso& c = GetParam();
  const Installazione i;
  i.metti(i.bin, c.accanto);
  i.metti(i.interna, c.interno);
  const auto e = esegui({i.programma.string(), "--banda"}, i.r.string());
  if (!c.errore.empty()) {
    EXPECT_EQ(e.stato, 1);
    EXPECT_EQ(e.out, "") << "a prompt before the message";
    EXPECT_EQ(e.err, NON_SI_PUO + c.errore + "\n");
    return;
  }
  EXPECT_EQ(e.stato, 0) << e.err;
  const fs::path atteso = (std::string(c.vince) == "bin" ? i.bin : i.interna) / "pareggio-esteso";
  EXPECT_TRUE(e.out.starts_with(atteso.string() + "\n")) << e.out;
}

using enum Esteso;
INSTANTIATE_TEST_SUITE_P(
    Installazione, Ricerca,
    testing::Values(Caso{"NessunoDeiDue", nessuno, nessuno, "file o cartella inesistente"},
                    Caso{"NonEseguibile", nonEseguibile, nessuno, "permesso negato"},
                    Caso{"UnaCartella", cartella, nessuno, "permesso negato"},
                    Caso{"NonUnProgramma", testo, nessuno, "non è un programma eseguibile"},
                    Caso{"NellaCartellaInterna", nessuno, eco, "", "interna"},
                    Caso{"AccantoVince", eco, eco, "", "bin"},
                    Caso{"NonEseguibileAccantoPoiLInterno", nonEseguibile, eco, "", "interna"},
                    Caso{"InternoNonEseguibile", nessuno, nonEseguibile, "permesso negato"}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// argv[0] as the shell gave it, every argument as typed (abbreviated,
// with '=', a value that starts with '-'), standard input not touched.
TEST(Esteso, ArgomentiEIngressoImmutati) {
  const Installazione i;
  i.metti(i.interna, eco);
  const std::vector<std::string> argv{"./pareggio", "--ban",    "--livello=0.9", "--volume",
                                      "-5e0",       "--prezzi", "25,35",         "--sca"};
  const auto e = esegui(argv, i.bin.string());
  ASSERT_EQ(e.stato, 0) << e.err;
  std::string atteso = (i.interna / "pareggio-esteso").string() + "\n";
  for (const std::string& a : argv) atteso += a + "\n";
  EXPECT_EQ(e.out, atteso + "--\n" + ESEMPIO);
  EXPECT_EQ(e.err, "");
}

// Started through a link in another folder: the internal folder is the
// real program's.
TEST(Esteso, DalProgrammaVeroPerCollegamento) {
  const Installazione i;
  i.metti(i.interna, eco);
  fs::create_directories(i.r / "altrove");
  fs::create_symlink(i.programma, i.r / "altrove" / "pareggio");
  const auto e = esegui({(i.r / "altrove" / "pareggio").string(), "--scala"}, i.r.string());
  EXPECT_EQ(e.stato, 0) << e.err;
  EXPECT_TRUE(e.out.starts_with((i.interna / "pareggio-esteso").string() + "\n")) << e.out;
}

// The real pareggio-esteso in the internal folder, its configured data
// folder missing: it finds the driver file in the installation's data
// folder, from an unrelated current folder.
TEST(Esteso, InstallatoTrovaIlDriver) {
  const Installazione i;
  i.metti(i.interna, vero);
  fs::create_directories(i.r / "lavoro");
  const std::string lavoro = (i.r / "lavoro").string();

  auto e = esegui({i.programma.string(), "--banda"}, lavoro);
  EXPECT_EQ(e.stato, 1);
  EXPECT_EQ(e.out, RAPPORTO +
                       "Errore grafico: Device driver file not found (vga16.drv)\n"
                       "Premi un qualsiasi tasto per continuare:")
      << "a driver file found where none is";

  i.driverNeiDati();
  e = esegui({i.programma.string(), "--banda"}, lavoro);
  EXPECT_EQ(e.stato, 1);
  EXPECT_EQ(e.out, RAPPORTO + SENZA_SCHERMO);
  EXPECT_EQ(e.err, "");
}

}  // namespace
