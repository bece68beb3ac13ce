// pareggio with too little memory, at every step where it asks for some:
// the dialogue of 32 767 points, the chart phase, and the sixel charts in
// the terminal, whose library is loaded then. Whatever the limit, the run
// either ends as usual or ends with status 1 and a message, the terminal
// back: "pareggio: memoria insufficiente", or the device's own "Not enough
// memory to load driver" while it opens; never by a signal, never with an
// exception.
#include <gtest/gtest.h>
#include <termios.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "dialogo_esecuzione.h"
#include "dialogo_modello.h"
#include "processo.h"

namespace {

using namespace std::chrono_literals;
using namespace dialogo;

const std::string DA1_SIXEL = "\x1b[?63;1;2;3;4;6;9;15;16;22;28;29c";
const std::string ESAURITA = "pareggio: memoria insufficiente\n";
const std::string DISPOSITIVO = "Errore grafico: Not enough memory to load driver\n";

// The program under a limit on its address space, in KiB, its values read
// from a file and its report written beside it; the keys and the charts
// are on the terminal.
prova::Opzioni conLimite(int kib, const std::string& valori) {
  prova::Opzioni o;
  o.argv = {"/bin/sh", "-c",
            "ulimit -v " + std::to_string(kib) + " && exec \"$0\" <\"$1\" >\"$1.out\"",
            prova::programma("pareggio"), valori};
  o.ambiente["TERM"] = "xterm-256color";
  return o;
}

struct Esito {
  int stato = -1;
  std::string err, coda;  // standard error, the end of standard output
  bool modoReso = false;
};

// A whole run: a key, the sixel reply to the terminal's query once it
// comes, and keys until the end.
Esito esegui(int kib, const std::string& valori) {
  prova::Processo p(conLimite(kib, valori));
  const AltroCapo capo(p);
  const auto fine = p.finito();
  const auto domanda = p.alTerminale("\x1b[c");
  bool risposto = false;
  p.attendi(
      [&] {
        if (!risposto && domanda()) {
          p.scrivi(DA1_SIXEL);
          risposto = true;
        }
        p.scrivi("q");
        return p.attendi(fine, 100ms);
      },
      30s);
  Esito e;
  e.stato = p.stato().value_or(-1);
  e.err = p.stderrTesto();
  std::ifstream out(valori + ".out", std::ios::binary);
  const std::string tutto((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  e.coda = tutto.substr(tutto.size() > 200 ? tutto.size() - 200 : 0);
  e.modoReso = stessoModo(capo.modo(), p.modoIniziale());
  return e;
}

std::string tuttiIPunti() {
  Punti punti;
  for (int i = 0; i < 32767; ++i)
    punti.push_back({std::to_string(i % 9 + 1), std::to_string(7 * i % 101)});
  return digitato(punti, "30");
}

struct Caso {
  std::string nome;
  std::string digitato;
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

class MemoriaScarsa : public testing::TestWithParam<Caso> {};

TEST_P(MemoriaScarsa, FinisceConUnMessaggio) {
  if (prova::SANITIZZATO)
    GTEST_SKIP() << "the sanitizer's own reservations exceed every limit here";
  const Caso& c = GetParam();
  const prova::CartellaTemporanea cartella;
  const std::string valori = cartella.percorso() + "/valori";
  std::ofstream(valori, std::ios::binary) << c.digitato;
  int esaurite = 0, intere = 0;
  for (int kib = 2500; kib <= 12000; kib += 500) {
    const Esito e = esegui(kib, valori);
    SCOPED_TRACE(std::to_string(kib) + " KiB");
    EXPECT_TRUE(e.modoReso) << "the terminal's mode was not given back";
    if (e.stato == 0) {
      EXPECT_EQ(e.err, "");
      ++intere;
      continue;
    }
    // Too little to start at all: the loader gives up before the program.
    if (e.stato == 127) continue;
    EXPECT_EQ(e.stato, 1) << e.err;
    const bool delDispositivo = e.err.empty() && e.coda.find(DISPOSITIVO) != std::string::npos;
    EXPECT_TRUE(e.err == ESAURITA || delDispositivo) << e.err << e.coda;
    esaurite += e.err == ESAURITA || delDispositivo;
  }
  EXPECT_GT(esaurite, 0) << "no limit ran out of memory in the program";
  EXPECT_GT(intere, 0) << "no limit was enough for the whole run";
}

INSTANTIATE_TEST_SUITE_P(Ostile, MemoriaScarsa,
                         testing::Values(Caso{"esempio", digitato(esempio, "30")},
                                         Caso{"tuttiIPunti", tuttiIPunti()}),
                         [](const auto& info) { return info.param.nome; });

}  // namespace
