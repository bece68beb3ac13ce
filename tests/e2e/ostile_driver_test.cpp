// A driver file that is not a file: a FIFO no one writes to, a link to an
// endless device, a folder, a link loop, a file of 64 MB. Opening the
// device must neither block nor read without end: the program reports the
// graphics error, waits for its key and ends with status 1.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "dialogo_esecuzione.h"
#include "dialogo_modello.h"
#include "processo.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace dialogo;

const std::string ingresso = "1\n50\n1\n2\n70\n1\n3\n90\n1\n4\n110\n0\n30\n";
const std::string tasto = "Premi un qualsiasi tasto per continuare:";

struct Caso {
  std::string nome;
  std::function<void(const fs::path&)> prepara;  // makes dir/vga16.drv
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

class DriverOstile : public testing::TestWithParam<Caso> {};

TEST_P(DriverOstile, ErroreGraficoSenzaAttesa) {
  prova::CartellaTemporanea dir;
  const fs::path cartella = dir.percorso();
  fs::copy_file(prova::programma("pareggio"), cartella / "pareggio");
  GetParam().prepara(cartella / "vga16.drv");

  prova::Opzioni o;
  o.argv = {(cartella / "pareggio").string()};
  o.cartella = cartella.string();
  o.stdinTesto = ingresso;
  o.ambiente["TERM"] = "xterm-256color";
  prova::Processo p(std::move(o));
  ASSERT_TRUE(p.attendi(p.inUscita(attesaTasto)));
  p.scrivi("x");
  ASSERT_TRUE(p.attendi(p.inUscita(tasto))) << "opening the device did not come back:\n"
                                            << p.stdoutTesto();
  p.scrivi("y");
  p.attendi(p.finito(), 10s);
  EXPECT_EQ(p.stato(), 1);

  const std::string& out = p.stdoutTesto();
  const auto errore = out.find("Errore grafico: ");
  ASSERT_NE(errore, std::string::npos);
  const std::string messaggio = out.substr(errore, out.size() - errore - tasto.size());
  EXPECT_TRUE(messaggio == "Errore grafico: Graphics I/O error\n" ||
              messaggio == "Errore grafico: Invalid device driver file (vga16.drv)\n")
      << messaggio;
  EXPECT_EQ(p.stderrTesto(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ostile, DriverOstile,
    testing::Values(
        Caso{"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        Caso{"zeriSenzaFine", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        Caso{"cartella", [](const fs::path& f) { fs::create_directory(f); }},
        Caso{"anelloDiLink",
             [](const fs::path& f) {
               fs::create_symlink(f.parent_path() / "altro", f);
               fs::create_symlink(f, f.parent_path() / "altro");
             }},
        Caso{"sessantaquattroMega",
             [](const fs::path& f) {
               std::ofstream(f, std::ios::binary);
               fs::resize_file(f, 64u << 20);
             }}),
    [](const auto& info) { return info.param.nome; });

}  // namespace
