// Drawing each chart of the worked example into the in-memory screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "charts/mappa.h"
#include "device/grafica.h"
#include "flow/fasi.h"
#include "stats/estremi.h"

namespace {

using namespace pareggio;

// The driver file lies beside the benchmark program.
std::string cartellaProgramma() {
  char percorso[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", percorso, sizeof percorso - 1);
  if (n <= 0) return "";
  std::string p(percorso, static_cast<std::size_t>(n));
  return p.substr(0, p.rfind('/'));
}

StatoRun apriEsempio() {
  if (!graficaAperta()) {
    std::int16_t driver = MEMORIA, modo = VGA16;
    initgraph(&driver, &modo, cartellaProgramma().c_str());
    if (graphresult() != grOk) std::abort();
  }
  scrW = getmaxx();
  scrH = getmaxy();
  minX = -1;
  maxX = 4;
  minY = -1;
  maxY = 110;
  StatoRun s;
  s.dati = {{1, 50}, {2, 70}, {3, 90}, {4, 110}};
  s.numDati = 4;
  s.mediax = 10;
  s.mediay = 320;
  s.mediaqx = 30;
  s.prodxy = 900;
  s.varx = 1.25f;
  s.covarxy = 25;
  s.prezzo = 30;
  s.xEq = 3;
  s.yEq = 90;
  return s;
}

void BM_PrimoGrafico(benchmark::State& stato) {
  const StatoRun s = apriEsempio();
  for (auto _ : stato) {
    disegnaPrimoGrafico(s);
    benchmark::DoNotOptimize(framebuffer().data());
  }
}
BENCHMARK(BM_PrimoGrafico);

void BM_SecondoGrafico(benchmark::State& stato) {
  const StatoRun s = apriEsempio();
  for (auto _ : stato) {
    disegnaSecondoGrafico(s);
    benchmark::DoNotOptimize(framebuffer().data());
  }
}
BENCHMARK(BM_SecondoGrafico);

}  // namespace
