// Encoding a chart of the worked example for each kind of terminal: the
// work between the key that starts a chart and the bytes that show it.
#include <benchmark/benchmark.h>

#include "device/presentation/presentazione.h"
#include "device/terminal/terminale_kitty.h"
#include "device/terminal/terminale_riduzione.h"
#include "device/terminal/terminale_simboli.h"
#include "device/terminal/terminale_sixel.h"
#include "esempio.h"

namespace {

using namespace pareggio;

void BM_TerminaleSixel(benchmark::State& st) {
  const Fotogramma f = esempio::grafico(static_cast<int>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(codificaSixel(immagineDi(f)));
}

// A terminal of 640 x 384 pixels: the chart reduced to 490 x 368 first.
void BM_TerminaleSixelRidotto(benchmark::State& st) {
  const Fotogramma f = esempio::grafico(static_cast<int>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(codificaSixel(riduci(immagineDi(f), 490, 368)));
}

void BM_TerminaleKitty(benchmark::State& st) {
  const Fotogramma f = esempio::grafico(static_cast<int>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(codificaKitty(immagineDi(f), 1));
}

void BM_TerminaleSimboli80x24(benchmark::State& st) {
  const Fotogramma f = esempio::grafico(static_cast<int>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(disegnaSimboli(f, 80, 24));
}

void BM_TerminaleSimboli200x60(benchmark::State& st) {
  const Fotogramma f = esempio::grafico(static_cast<int>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(disegnaSimboli(f, 200, 60));
}

}  // namespace

BENCHMARK(BM_TerminaleSixel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminaleSixelRidotto)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminaleKitty)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminaleSimboli80x24)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminaleSimboli200x60)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
