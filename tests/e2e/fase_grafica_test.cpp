// The chart phase of the real program when the device cannot be opened: no
// screen at all, or a driver file that is missing or broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "copia_programma.h"
#include "dialogo_modello.h"
#include "processo.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string INGRESSO = dialogo::digitato(dialogo::esempio, "30");
const std::string& RESOCONTO = dialogo::trascrittoEsempio;

const std::string TASTO = "Premi un qualsiasi tasto per continuare:";

TEST(FaseGrafica, SenzaSchermoNeTerminale) {
  prova::Opzioni o;
  o.argv = {prova::programma("pareggio")};
  o.stdinTesto = INGRESSO;
  o.senzaTerminale = true;
  prova::Processo p(std::move(o));
  p.attendi(p.finito(), 20s);
  EXPECT_EQ(p.stato(), 1);
  EXPECT_EQ(p.stdoutTesto(),
            RESOCONTO + "Errore grafico: Graphics hardware not detected\n" + TASTO);
  EXPECT_EQ(p.stderrTesto(), "");
}

std::vector<char> driverBuono() {
  std::ifstream in(prova::cartellaBin() + "/vga16.drv", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The program copied into a folder of its own, with the driver file given
// (or none) and a data folder that holds none, run on a terminal: the
// report's key, the error, one more key.
void eseguiConDriver(const std::vector<char>* driver, const std::string& messaggio) {
  prova::CartellaTemporanea dir;
  const fs::path programma = fs::path(dir.percorso()) / "pareggio";
  prova::copiaProgramma("pareggio", programma, dir.percorso() + "/dati");
  if (driver) {
    std::ofstream out(fs::path(dir.percorso()) / "vga16.drv", std::ios::binary);
    out.write(driver->data(), static_cast<std::streamsize>(driver->size()));
  }
  prova::Opzioni o;
  o.argv = {programma.string()};
  o.cartella = dir.percorso();
  o.stdinTesto = INGRESSO;
  prova::Processo p(std::move(o));
  ASSERT_TRUE(p.attendi(p.inUscita(RESOCONTO)));
  p.scrivi("x");
  ASSERT_TRUE(p.attendi(p.inUscita(TASTO))) << p.stdoutTesto();
  // The key prompt waits for its key.
  p.attendi(prova::mai, 100ms);
  EXPECT_TRUE(p.inCorso());
  p.scrivi("y");
  p.attendi(p.finito(), 20s);
  EXPECT_EQ(p.stato(), 1);
  EXPECT_EQ(p.stdoutTesto(), RESOCONTO + "Errore grafico: " + messaggio + "\n" + TASTO);
  EXPECT_EQ(p.stderrTesto(), "");
}

TEST(FaseGrafica, FileDelDriverMancante) {
  eseguiConDriver(nullptr, "Device driver file not found (vga16.drv)");
}

TEST(FaseGrafica, FileDelDriverGuasto) {
  const auto buono = driverBuono();
  ASSERT_GT(buono.size(), 16u);
  struct Caso {
    const char* nome;
    std::vector<char> byte;
  };
  auto alterato = [&](std::size_t i) {
    auto b = buono;
    b[i] = static_cast<char>(b[i] ^ 0x5A);
    return b;
  };
  auto lungo = buono;
  lungo.push_back('\n');
  const Caso casi[] = {
      {"empty", {}},
      {"truncated", {buono.begin(), buono.end() - 1}},
      {"first byte changed", alterato(0)},
      {"a palette byte changed", alterato(20)},
      {"last byte changed", alterato(buono.size() - 1)},
      {"a byte too many", lungo},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    eseguiConDriver(&c.byte, "Invalid device driver file (vga16.drv)");
  }
}

}  // namespace

namespace {

// On a terminal that answers no query (plain symbols), three keys take the
// program from the report to its end.
TEST(FaseGrafica, TreTastiDalResocontoAllaFine) {
  prova::Opzioni o;
  o.argv = {prova::programma("pareggio")};
  o.stdinTesto = INGRESSO;
  prova::Processo p(std::move(o));
  ASSERT_TRUE(p.attendi(p.inUscita(RESOCONTO)));
  p.scrivi("a");
  ASSERT_TRUE(p.attendi(p.alTerminale("Legenda:"))) << "first chart not shown";
  ASSERT_TRUE(p.attendi(p.alTerminale("Pm"))) << "first chart not shown";
  p.svuotaTerminale();
  p.scrivi("b");
  ASSERT_TRUE(p.attendi(p.alTerminale("PEq"))) << "second chart not shown";
  p.scrivi("c");
  p.attendi(p.finito(), 20s);
  EXPECT_EQ(p.stato(), 0);
  EXPECT_EQ(p.stdoutTesto(), RESOCONTO);
  EXPECT_EQ(p.stderrTesto(), "");
}

}  // namespace
