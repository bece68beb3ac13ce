// Encoding a chart of the worked example for each kind of terminal: the
// work between the key that starts a chart and the bytes that show it.
#include <benchmark/benchmark.h>

#include "device/presentation/presentazione.h"
#include "device/presentation/riduzione.h"
#include "device/terminal/terminale_kitty.h"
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

// The symbols at a terminal's size and colour depth (0: 16 ANSI colours,
// 1: xterm's 256, 2: 24-bit): the whole work from the frame to the bytes.
void BM_TerminaleSimboli(benchmark::State& st) {
  const Fotogramma f = esempio::grafico(static_cast<int>(st.range(0)));
  const auto colonne = static_cast<int>(st.range(1)), righe = static_cast<int>(st.range(2));
  const auto colori = static_cast<Colori>(st.range(3));
  for (auto _ : st) benchmark::DoNotOptimize(disegnaSimboli(f, colonne, righe, colori));
}

// A reduced sixel picture with its marks and pieces put back whole
// (xterm's 80 x 24).
void BM_TerminaleSixelRidottoConTesti(benchmark::State& st) {
  const Fotogramma f = esempio::grafico(static_cast<int>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(codificaSixel(immagineDaMostrare(f, 392, 294)));
}

}  // namespace

BENCHMARK(BM_TerminaleSixel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminaleSixelRidotto)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminaleKitty)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminaleSixelRidottoConTesti)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminaleSimboli)
    ->ArgNames({"grafico", "colonne", "righe", "colori"})
    ->ArgsProduct({{1, 2}, {80}, {24}, {0}})
    ->ArgsProduct({{1, 2}, {200}, {60}, {0, 1, 2}})
    ->ArgsProduct({{1, 2}, {300}, {100}, {2}})
    ->Unit(benchmark::kMillisecond);
