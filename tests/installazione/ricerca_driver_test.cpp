// Where the release program finds vga16.drv from a folder of its own: the
// current folder first (whatever is there under that name), then the
// program's folder, then the installation's data folder, else the missing
// file's error. Each case lays out a small installation and runs pareggio
// with no screen, so the chart phase ends at the first thing it meets.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "installazione.h"
#include "processo.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string leggi(const fs::path& percorso) {
  std::ifstream in(percorso, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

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

struct Caso {
  const char* nome;
  File corrente, programma, dati;
  std::string errore;            // after "Errore grafico: "
  bool perCollegamento = false;  // started through a link in another folder
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

class RicercaDriver : public testing::TestWithParam<Caso> {};

TEST_P(RicercaDriver, IlPrimoCheCeVince) {
  const Caso& c = GetParam();
  if (c.errore == MANCANTE &&
      fs::exists(fs::path(pareggio::installazione::CARTELLA_DATI) / "vga16.drv"))
    GTEST_SKIP() << "this machine has a driver file installed where the build looks last";
  prova::CartellaTemporanea radice;
  const fs::path r = radice.percorso();
  fs::create_directories(r / "bin");
  fs::copy_file(prova::programma("pareggio"), r / "bin" / "pareggio");
  prepara(r / "lavoro", c.corrente);
  prepara(r / "bin", c.programma);
  prepara(r / "bin" / pareggio::installazione::DATI_DAL_PROGRAMMA, c.dati);
  fs::path avvio = r / "bin" / "pareggio";
  if (c.perCollegamento) {
    fs::create_directories(r / "collegamento");
    fs::create_symlink(avvio, r / "collegamento" / "pareggio");
    avvio = r / "collegamento" / "pareggio";
  }

  prova::Opzioni o;
  o.argv = {avvio.string()};
  o.cartella = (r / "lavoro").string();
  o.stdinTesto = leggi(fs::path(PAREGGIO_SOURCE_DIR) / "esempi" / "esempio.txt");
  o.senzaTerminale = true;
  prova::Processo p(std::move(o));
  p.attendi(p.finito(), 10s);
  EXPECT_EQ(p.stato(), 1);
  EXPECT_EQ(p.stdoutTesto(),
            leggi(fs::path(PAREGGIO_SOURCE_DIR) / "esempi" / "esempio.rapporto.txt") +
                "Errore grafico: " + c.errore + "\nPremi un qualsiasi tasto per continuare:");
}

using enum File;
INSTANTIATE_TEST_SUITE_P(
    Installazione, RicercaDriver,
    testing::Values(
        Caso{"SoloCorrente", buono, nessuno, nessuno, TROVATO},
        Caso{"CorrenteGuastoVinceSugliAltri", guasto, buono, buono, GUASTO},
        Caso{"CorrenteCartellaVince", cartella, buono, buono, "Graphics I/O error"},
        Caso{"CollegamentoANullaNonConta", collegamentoANulla, nessuno, buono, TROVATO},
        Caso{"CartellaDelProgramma", nessuno, buono, nessuno, TROVATO},
        Caso{"ProgrammaPrimaDeiDati", nessuno, guasto, buono, GUASTO},
        Caso{"CartellaDeiDati", nessuno, nessuno, buono, TROVATO},
        Caso{"DatiDelProgrammaVeroPerCollegamento", nessuno, nessuno, buono, TROVATO, true},
        Caso{"NessunoManca", nessuno, nessuno, nessuno, MANCANTE}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// Installed with its driver file only in the data folder and started from
// an unrelated folder on a terminal: both charts appear in the terminal, a
// key each, and the run ends with status 0.
TEST(Installazione, IGraficiNelTerminaleDaUnaCartellaQualsiasi) {
  prova::CartellaTemporanea radice, altrove;
  const fs::path r = radice.percorso();
  fs::create_directories(r / "bin");
  fs::copy_file(prova::programma("pareggio"), r / "bin" / "pareggio");
  prepara(r / "bin" / pareggio::installazione::DATI_DAL_PROGRAMMA, File::buono);

  prova::Opzioni o;
  o.argv = {(r / "bin" / "pareggio").string()};
  o.cartella = altrove.percorso();
  o.stdinTesto = leggi(fs::path(PAREGGIO_SOURCE_DIR) / "esempi" / "esempio.txt");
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
