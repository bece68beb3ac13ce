// Drawing each chart of the worked example into the in-memory screen.
#include <benchmark/benchmark.h>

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

}  // namespace
