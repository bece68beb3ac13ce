// Where the release program finds vga16.drv from a folder of its own: the
// current folder first (whatever is there under that name), then the
// program's folder, then the installation's data folder, then the data
// folder the build was configured for, else the missing file's error.
// Each case lays out a small installation and runs a copy of pareggio
// whose configured data folder is one of the layout's, with no screen, so
// the chart phase ends at the first thing it meets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "copia_programma.h"
#include "installazione.h"
#include "processo.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

enum class File { nessuno, buono, guasto, cartella, collegamentoANulla };

void prepara(const fs::path& cartella, File f) {
  fs::create_directories(cartella);
  const fs::path p = cartella / "vga16.drv";
  switch (f) {
    case File::nessuno: break;
    case File::buono: fs::copy_file(prova::cartellaBin() + "/vga16.drv", p); break;
    case File::guasto: std::ofstream(p, std::ios::binary) << std::string(68, '\0'); break;
    case File::cartella: fs::create_directory(p); break;
    case File::collegamentoANulla: fs::create_symlink(cartella / "altrove.drv", p); break;
  }
}

const std::string TROVATO = "Graphics hardware not detected";
const std::string GUASTO = "Invalid device driver file (vga16.drv)";
const std::string MANCANTE = "Device driver file not found (vga16.drv)";
const std::string ILLEGGIBILE = "Graphics I/O error";

// A small installation in a fresh folder: r/bin/pareggio, its data folder
// r/share/pareggio, the folder it was configured for r/configurata, and
// r/lavoro to run it in; none of them holds a driver file yet.
struct Installazione {
  prova::CartellaTemporanea radice;
  fs::path r = radice.percorso();
  fs::path programma = r / "bin" / "pareggio";
  fs::path dati = r / "bin" / pareggio::installazione::DATI_DAL_PROGRAMMA;
  fs::path configurata = r / "configurata";
  fs::path lavoro = r / "lavoro";

  Installazione() {
    fs::create_directories(r / "bin");
    fs::create_directories(lavoro);
    prova::copiaProgramma("pareggio", programma, configurata);
  }

  // The run's output after the report: what follows "Errore grafico: ".
  std::string errore(const fs::path& avvio, std::vector<std::string> prima = {}) const {
    prova::Opzioni o;
    o.argv = std::move(prima);
    o.argv.push_back(avvio.string());
    o.cartella = lavoro.string();
    o.stdinTesto = prova::leggiFile(std::string(PAREGGIO_SOURCE_DIR) + "/esempi/esempio.txt");
    o.senzaTerminale = true;
    prova::Processo p(std::move(o));
    p.attendi(p.finito(), 10s);
    EXPECT_EQ(p.stato(), 1);
    const std::string resoconto =
        prova::leggiFile(std::string(PAREGGIO_SOURCE_DIR) + "/esempi/esempio.rapporto.txt") +
        "Errore grafico: ";
    const std::string coda = "\nPremi un qualsiasi tasto per continuare:";
    const std::string& out = p.stdoutTesto();
    if (!out.starts_with(resoconto) || !out.ends_with(coda)) return "not the report: " + out;
    return out.substr(resoconto.size(), out.size() - resoconto.size() - coda.size());
  }
};

struct Caso {
  const char* nome;
  File corrente, programma, dati, configurata;
  std::string errore;            // after "Errore grafico: "
  bool perCollegamento = false;  // started through a link in another folder
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

class RicercaDriver : public testing::TestWithParam<Caso> {};

TEST_P(RicercaDriver, IlPrimoCheCeVince) {
  const Caso& c = GetParam();
  const Installazione i;
  prepara(i.lavoro, c.corrente);
  prepara(i.r / "bin", c.programma);
  prepara(i.dati, c.dati);
  prepara(i.configurata, c.configurata);
  fs::path avvio = i.programma;
  if (c.perCollegamento) {
    fs::create_directories(i.r / "collegamento");
    fs::create_symlink(avvio, i.r / "collegamento" / "pareggio");
    avvio = i.r / "collegamento" / "pareggio";
  }
  EXPECT_EQ(i.errore(avvio), c.errore);
}

using enum File;
INSTANTIATE_TEST_SUITE_P(
    Installazione, RicercaDriver,
    testing::Values(Caso{"SoloCorrente", buono, nessuno, nessuno, nessuno, TROVATO},
                    Caso{"CorrenteGuastoVinceSugliAltri", guasto, buono, buono, buono, GUASTO},
                    Caso{"CorrenteCartellaVince", cartella, buono, buono, buono, ILLEGGIBILE},
                    Caso{"CollegamentoANullaNonConta", collegamentoANulla, nessuno, buono, nessuno,
                         TROVATO},
                    Caso{"CartellaDelProgramma", nessuno, buono, nessuno, nessuno, TROVATO},
                    Caso{"ProgrammaPrimaDeiDati", nessuno, guasto, buono, buono, GUASTO},
                    Caso{"CartellaDeiDati", nessuno, nessuno, buono, nessuno, TROVATO},
                    Caso{"DatiPrimaDellaConfigurata", nessuno, nessuno, guasto, buono, GUASTO},
                    Caso{"CartellaConfigurata", nessuno, nessuno, nessuno, buono, TROVATO},
                    Caso{"DatiDelProgrammaVeroPerCollegamento", nessuno, nessuno, buono, nessuno,
                         TROVATO, true},
                    Caso{"NessunoManca", nessuno, nessuno, nessuno, nessuno, MANCANTE}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// Places an ordinary user cannot search, or that are not folders: the
// search moves on to the next place, and only a file it can see there is
// the one loaded. Run as nobody, since root may search any folder.
struct Chiuso {
  const char* nome;
  std::function<void(const Installazione&)> prepara;
  std::string errore;
  friend void PrintTo(const Chiuso& c, std::ostream* os) { *os << c.nome; }
};

class RicercaDaUtenteComune : public testing::TestWithParam<Chiuso> {};

TEST_P(RicercaDaUtenteComune, UnPostoCheNonSiPuoCercareNonConta) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the program as the user nobody";
  const Installazione i;
  GetParam().prepara(i);
  // Everything is nobody's to read but what a case closes.
  fs::permissions(i.r, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(i.errore(i.programma, {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                   "--clear-groups", "--"}),
            GetParam().errore);
}

// Only its owner (root) may search it.
void chiudi(const fs::path& cartella) {
  fs::create_directories(cartella);
  fs::permissions(cartella, fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(
    Installazione, RicercaDaUtenteComune,
    testing::Values(Chiuso{"CorrenteChiusa",
                           [](const Installazione& i) {
                             chiudi(i.lavoro);
                             prepara(i.dati, buono);
                           },
                           TROVATO},
                    Chiuso{"CorrenteChiusaConUnGuastoDentro",
                           [](const Installazione& i) {
                             prepara(i.lavoro, guasto);
                             chiudi(i.lavoro);
                             prepara(i.configurata, buono);
                           },
                           TROVATO},
                    Chiuso{"CorrenteChiusaENessunAltro",
                           [](const Installazione& i) { chiudi(i.lavoro); }, MANCANTE},
                    Chiuso{"CorrenteApertaConUnGuasto",
                           [](const Installazione& i) {
                             prepara(i.lavoro, guasto);
                             prepara(i.dati, buono);
                           },
                           GUASTO},
                    Chiuso{"DatiSottoUnaCartellaChiusa",
                           [](const Installazione& i) {
                             prepara(i.dati, guasto);
                             chiudi(i.dati.parent_path());
                             prepara(i.configurata, buono);
                           },
                           TROVATO},
                    Chiuso{"DatiDoveCeUnFile",
                           [](const Installazione& i) {
                             std::ofstream(i.dati.parent_path()) << "non una cartella\n";
                             prepara(i.configurata, buono);
                           },
                           TROVATO},
                    Chiuso{"DatiInUnAnelloDiLink",
                           [](const Installazione& i) {
                             fs::create_directories(i.dati.parent_path());
                             fs::create_symlink(i.r / "anello", i.dati);
                             fs::create_symlink(i.dati, i.r / "anello");
                             prepara(i.configurata, buono);
                           },
                           TROVATO},
                    Chiuso{"ConfigurataChiusa",
                           [](const Installazione& i) {
                             prepara(i.configurata, buono);
                             chiudi(i.configurata);
                           },
                           MANCANTE},
                    // A link that leads into a closed folder is a file that cannot be
                    // read, not a place that cannot be searched.
                    Chiuso{"CollegamentoInUnaCartellaChiusa",
                           [](const Installazione& i) {
                             prepara(i.r / "chiusa", buono);
                             chiudi(i.r / "chiusa");
                             fs::create_symlink(i.r / "chiusa" / "vga16.drv",
                                                i.lavoro / "vga16.drv");
                             prepara(i.dati, buono);
                           },
                           ILLEGGIBILE}),
    [](const testing::TestParamInfo<Chiuso>& i) { return std::string(i.param.nome); });

// Installed with its driver file only in the data folder and started from
// an unrelated folder on a terminal: both charts appear in the terminal, a
// key each, and the run ends with status 0.
TEST(Installazione, IGraficiNelTerminaleDaUnaCartellaQualsiasi) {
  const Installazione i;
  prova::CartellaTemporanea altrove;
  prepara(i.dati, File::buono);

  prova::Opzioni o;
  o.argv = {i.programma.string()};
  o.cartella = altrove.percorso();
  o.stdinTesto = prova::leggiFile(std::string(PAREGGIO_SOURCE_DIR) + "/esempi/esempio.txt");
  o.ambiente["TERM"] = "xterm";
  prova::Processo p(std::move(o));
  ASSERT_TRUE(p.attendi(p.inUscita("Premi un tasto per terminare\n")));
  p.scrivi(" ");
  // A terminal that does not answer what it can show gets block characters.
  for (int grafico = 1; grafico <= 2; ++grafico) {
    ASSERT_TRUE(p.attendi(p.alTerminale("\x1b[24;1H", "\x1b[0m"))) << "no chart " << grafico;
    p.svuotaTerminale();
    p.scrivi("x");
  }
  p.attendi(p.finito(), 10s);
  EXPECT_EQ(p.stato(), 0);
  EXPECT_EQ(p.stdoutTesto().find("Errore grafico"), std::string::npos) << p.stdoutTesto();
}

}  // namespace
