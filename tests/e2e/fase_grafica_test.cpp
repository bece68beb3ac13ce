// The chart phase of the real program when the device cannot be opened: no
// screen at all, or a driver file that is missing or broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "processo.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string INGRESSO = "1\n50\n1\n2\n70\n1\n3\n90\n1\n4\n110\n0\n30\n";

std::string richiesta(int i) {
  const std::string n = std::to_string(i);
  return "Inserisci la rilevazione numero " + n + " relativa alla variabile indipendente x\n" +
         "Inserisci la rilevazione numero " + n + " relativa alla variabile dipendente y\n" +
         "Ci sono altri dati da immettere? Digitare 1 se si, 0 altrimenti\n";
}

const std::string RESOCONTO =
    "Acquisizione dati" + richiesta(0) + richiesta(1) + richiesta(2) + richiesta(3) +
    "Inserire il prezzo di vendita\n"
    "media su x = 2.500000 su y = 80.000000varianza = 1.250000 covarianza = 25.000000"
    "num. dati = 4P.Eq = (3.000000, 90.000000)Punto medio: (2.50,80.00)\n"
    "Retta di regressione (costi totali): y=80.00 + 20.00 (x- 2.50)\n"
    "Retta dei costi fissi: y= 30.00\n"
    "Retta dei ricavi totali: y=30 x\n"
    "Punto di equilibrio: (3.00,90.00)\n"
    "Premi un tasto per terminare\n";

const std::string TASTO = "Premi un qualsiasi tasto per continuare:";

TEST(FaseGrafica, SenzaSchermoNeTerminale) {
  prova::Opzioni o;
  o.argv = {prova::programma("pareggio")};
  o.stdinTesto = INGRESSO;
  o.senzaTerminale = true;
  prova::Processo p(std::move(o));
  EXPECT_EQ(p.attendiFine(20s), 1);
  EXPECT_EQ(p.stdoutTesto(),
            RESOCONTO + "Errore grafico: Graphics hardware not detected\n" + TASTO);
  EXPECT_EQ(p.stderrTesto(), "");
}

std::vector<char> driverBuono() {
  std::ifstream in(prova::cartellaBin() + "/vga16.drv", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The program copied into a folder of its own, with the driver file given
// (or none), run on a terminal: the report's key, the error, one more key.
void eseguiConDriver(const std::vector<char>* driver, const std::string& messaggio) {
  prova::CartellaTemporanea dir;
  const fs::path programma = fs::path(dir.percorso()) / "pareggio";
  fs::copy_file(prova::programma("pareggio"), programma);
  if (driver) {
    std::ofstream out(fs::path(dir.percorso()) / "vga16.drv", std::ios::binary);
    out.write(driver->data(), static_cast<std::streamsize>(driver->size()));
  }
  prova::Opzioni o;
  o.argv = {programma.string()};
  o.cartella = dir.percorso();
  o.stdinTesto = INGRESSO;
  prova::Processo p(std::move(o));
  ASSERT_TRUE(p.attendiUscita(RESOCONTO));
  p.scrivi("x");
  ASSERT_TRUE(p.attendiUscita(TASTO)) << p.stdoutTesto();
  // The key prompt waits for its key.
  p.raccogli(100ms);
  EXPECT_TRUE(p.inCorso());
  p.scrivi("y");
  EXPECT_EQ(p.attendiFine(20s), 1);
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
  ASSERT_TRUE(p.attendiUscita(RESOCONTO));
  p.scrivi("a");
  ASSERT_TRUE(p.attendiTerminale("Legenda:")) << "first chart not shown";
  ASSERT_TRUE(p.attendiTerminale("Pm")) << "first chart not shown";
  p.svuotaTerminale();
  p.scrivi("b");
  ASSERT_TRUE(p.attendiTerminale("PEq")) << "second chart not shown";
  p.scrivi("c");
  EXPECT_EQ(p.attendiFine(20s), 0);
  EXPECT_EQ(p.stdoutTesto(), RESOCONTO);
  EXPECT_EQ(p.stderrTesto(), "");
}

}  // namespace
