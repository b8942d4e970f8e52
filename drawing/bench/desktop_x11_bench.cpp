// Benchmark of the X11 desktop's calls that a paced run makes per input (not a test): a cursor
// move with its hand-over, a one-pixel read and a 300 x 300 read of the screen, and the pauses
// of the pacing's poll (Wait(150)) and of a run without delay (Wait(0)). Needs a display:
//
//   bash scripts/headless.sh build/native/drawing/bench/drawing_x11_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/desktop_x11.h"

namespace quenlo {
namespace {

X11Desktop* Desktop(benchmark::State& state) {
  static std::string error;
  static const std::unique_ptr<X11Desktop> desktop = X11Desktop::Open(nullptr, error);
  if (!desktop) state.SkipWithError(error.c_str());
  return desktop.get();
}

void BM_SetCursorAndHandOver(benchmark::State& state) {
  X11Desktop* desktop = Desktop(state);
  if (!desktop) return;
  std::int32_t x = 100;
  for (auto _ : state) {
    x = x == 100 ? 101 : 100;
    desktop->SetCursor(x, 200);
    desktop->HandOver();
  }
}
BENCHMARK(BM_SetCursorAndHandOver);

void BM_ReadPixel(benchmark::State& state) {
  X11Desktop* desktop = Desktop(state);
  if (!desktop) return;
  ColourValue colour = 0;
  for (auto _ : state) benchmark::DoNotOptimize(desktop->ReadPixel({300, 300}, colour));
}
BENCHMARK(BM_ReadPixel);

void BM_Read(benchmark::State& state) {
  X11Desktop* desktop = Desktop(state);
  if (!desktop) return;
  const std::int32_t side = static_cast<std::int32_t>(state.range(0));
  std::vector<ColourValue> pixels;
  for (auto _ : state) benchmark::DoNotOptimize(desktop->Read({10, 10, side, side}, pixels));
}
BENCHMARK(BM_Read)->Arg(300);

void BM_Wait(benchmark::State& state) {
  X11Desktop* desktop = Desktop(state);
  if (!desktop) return;
  for (auto _ : state) desktop->Wait(state.range(0));
}
BENCHMARK(BM_Wait)->Arg(0)->Arg(150);

}  // namespace
}  // namespace quenlo

BENCHMARK_MAIN();
