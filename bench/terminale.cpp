// Encoding a chart of the worked example for each kind of terminal: the
// work between the key that starts a chart and the bytes that show it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "charts/mappa.h"
#include "device/grafica.h"
#include "device/presentazione.h"
#include "device/terminale_kitty.h"
#include "device/terminale_riduzione.h"
#include "device/terminale_simboli.h"
#include "device/terminale_sixel.h"
#include "flow/fasi.h"
#include "stats/estremi.h"
#include "stats/regressione.h"

namespace {

using namespace pareggio;

std::string cartellaDelProgramma() {
  char percorso[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", percorso, sizeof percorso - 1);
  if (n <= 0) return "";
  std::string p(percorso, static_cast<std::size_t>(n));
  return p.substr(0, p.rfind('/'));
}

// Chart 1 or 2 of the worked example, drawn into the in-memory device.
Fotogramma esempio(int quale) {
  azzeraEstremi();
  StatoRun s;
  for (const punto p : {punto{1, 50}, punto{2, 70}, punto{3, 90}, punto{4, 110}}) {
    s.dati.push_back(p);
    ++s.numDati;
    accumulaSomme(s.mediax, s.mediay, s.mediaqx, s.prodxy, p.x, p.y);
    aggiornaEstremi(p.x, p.y);
  }
  s.prezzo = 30;
  CalcolaVarianze(s.varx, s.covarxy, s.mediax, s.mediay, s.mediaqx, s.prodxy, s.numDati);
  CalcolaPuntoDiEquilibrio(&s.xEq, &s.yEq, s.mediax, s.mediay, s.varx, s.covarxy, s.numDati, 30.0f);
  aggiornaEstremi(s.xEq, s.yEq);
  if (!graficaAperta()) {
    std::int16_t driver = MEMORIA, modo = VGA16;
    initgraph(&driver, &modo, cartellaDelProgramma().c_str());
    if (graphresult() != grOk) std::abort();
  }
  scrW = getmaxx();
  scrH = getmaxy();
  if (quale == 1) disegnaPrimoGrafico(s);
  else disegnaSecondoGrafico(s);
  return fotogrammaCorrente();
}

void BM_TerminaleSixel(benchmark::State& st) {
  const Fotogramma f = esempio(static_cast<int>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(codificaSixel(immagineDi(f)));
}

// A terminal of 640 x 384 pixels: the chart reduced to 490 x 368 first.
void BM_TerminaleSixelRidotto(benchmark::State& st) {
  const Fotogramma f = esempio(static_cast<int>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(codificaSixel(riduci(immagineDi(f), 490, 368)));
}

void BM_TerminaleKitty(benchmark::State& st) {
  const Fotogramma f = esempio(static_cast<int>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(codificaKitty(immagineDi(f), 1));
}

void BM_TerminaleSimboli80x24(benchmark::State& st) {
  const Fotogramma f = esempio(static_cast<int>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(disegnaSimboli(f, 80, 24));
}

void BM_TerminaleSimboli200x60(benchmark::State& st) {
  const Fotogramma f = esempio(static_cast<int>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(disegnaSimboli(f, 200, 60));
}

}  // namespace

BENCHMARK(BM_TerminaleSixel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminaleSixelRidotto)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminaleKitty)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminaleSimboli80x24)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminaleSimboli200x60)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
