// Benchmark of CoverWithChords: the built-in picture, the test line drawing
// (app/tests/pictures/line_drawing.png) at its own size and scaled up to about 60 000 and
// 250 000 points, each loaded as picture loading does with the main window's initial settings.
// Prints the chord count of each list and the planning time.
//
//   chord_bench [--benchmark_filter=REGEX]
#include <benchmark/benchmark.h>

#include <string>

#include "drawing/chord_cover.h"
#include "imaging/canvas.h"
#include "imaging/drawing_size.h"
#include "imaging/picture_operations.h"

namespace quenlo {
namespace {

const char kLineDrawing[] = QUENLO_SOURCE_DIR "/app/tests/pictures/line_drawing.png";

PointList LineDrawingPoints(int percent) {
  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points;
  LoadPictureFile(canvas, points, kLineDrawing, 150, 0, ScanOrder::kColumns,
                  percent == 100 ? DrawingSize() : ScaleSize(percent));
  return points;
}

PointList BuiltinPoints() {
  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points;
  ShowFirstPicture(canvas, points, 150);
  return points;
}

void Cover(benchmark::State& state, const PointList& points) {
  std::size_t chords = 0;
  for (auto _ : state) {
    chords = CoverWithChords(points).size();
    benchmark::DoNotOptimize(chords);
  }
  state.counters["points"] = static_cast<double>(points.size());
  state.counters["chords"] = static_cast<double>(chords);
}

}  // namespace
}  // namespace quenlo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  using quenlo::PointList;
  static const PointList builtin = quenlo::BuiltinPoints();
  static const PointList lines = quenlo::LineDrawingPoints(100);
  static const PointList lines250 = quenlo::LineDrawingPoints(250);
  static const PointList lines500 = quenlo::LineDrawingPoints(500);
  benchmark::RegisterBenchmark("CoverWithChords/builtin", quenlo::Cover, builtin)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CoverWithChords/line_drawing", quenlo::Cover, lines)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CoverWithChords/line_drawing_250pct", quenlo::Cover, lines250)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CoverWithChords/line_drawing_500pct", quenlo::Cover, lines500)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
