// Lines on the device: a far-outside line costs what its visible part costs,
// since it is clipped as a segment before any pixel is visited.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "device/core/grafica.h"

namespace {

using namespace pareggio;

void linea(benchmark::State& s, std::int16_t x1, std::int16_t y1, std::int16_t x2,
           std::int16_t y2) {
  setcolor(4);
  for (auto _ : s) {
    line(x1, y1, x2, y2);
    benchmark::DoNotOptimize(framebuffer().data());
  }
}

void LineaSulloSchermo(benchmark::State& s) { linea(s, 0, 0, 639, 479); }
void LineaDaUnCapoAllAltroDellInt16(benchmark::State& s) { linea(s, -32768, -32768, 32767, 32767); }
void LineaTuttaFuori(benchmark::State& s) { linea(s, -32768, -32000, 32767, -100); }

void TestoDellaLegenda(benchmark::State& s) {
  for (auto _ : s) {
    outtextxy(24, 56, "Retta_di_regressione");
    cleardevice();
  }
}

BENCHMARK(LineaSulloSchermo);
BENCHMARK(LineaDaUnCapoAllAltroDellInt16);
BENCHMARK(LineaTuttaFuori);
BENCHMARK(TestoDellaLegenda);

}  // namespace
