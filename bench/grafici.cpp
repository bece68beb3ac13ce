// Drawing each chart of the worked example into the in-memory screen.
#include <benchmark/benchmark.h>

#include "charts/livelli.h"
#include "charts/scala.h"
#include "device/core/grafica.h"
#include "esempio.h"
#include "flow/fasi.h"

namespace {

using namespace pareggio;

StatoRun apriEsempio() {
  StatoRun s = esempio::stato();
  esempio::apriSchermo();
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

// The second chart with its scale, as pareggio-png --scala draws it.
void BM_SecondoGraficoConScala(benchmark::State& stato) {
  const StatoRun s = apriEsempio();
  for (auto _ : stato) {
    disegnaSecondoGrafico(s, disegnaMarcaDiEquilibrio);
    disegnaScala(PuntoDiEquilibrio{s.xEq, s.yEq});
    benchmark::DoNotOptimize(framebuffer().data());
  }
}
BENCHMARK(BM_SecondoGraficoConScala);

}  // namespace
