// Benchmark of the stroke planner: the production engine against the reference on the point
// lists of real line drawings (ImageMagick's built-in wizard: scaled to 300, 640 and 1280
// pixels wide, about 20 000, 100 000 and 400 000 points after picture loading with the main
// window's initial settings), for the orders "顺序" and "近+顺" with straight lines off and on,
// in the same run. The reference is quadratic (about 100 s per setting at 400 000 points), so
// it runs once per setting. The production engine alone also plans 10 000 to 2 million points
// to show its cost per point. Ratios and costs per point are printed after the table.
//
//   drawing_bench [--benchmark_filter=REGEX]   e.g. --benchmark_filter=fast to skip the reference
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "drawing/stroke_planner.h"
#include "imaging/canvas.h"
#include "imaging/picture_operations.h"

namespace quenlo {
namespace {

const std::filesystem::path kPictureDir = QUENLO_BENCH_PICTURES_DIR;
constexpr int kComparedWidths[] = {300, 640, 1280};
constexpr int kScalingWidths[] = {210, 300, 640, 1280, 1920, 2900};
constexpr int kOrders[] = {0, 2};
constexpr int kConnectOffset = 1;
constexpr int kNearestOffset = 40;

// The wizard at `width` pixels, loaded as picture loading does with the main window's initial
// settings (threshold 150, dot removal 0, column order). Made once per width.
const PointList& WizardPoints(int width) {
  static std::map<int, PointList> cache;
  auto found = cache.find(width);
  if (found != cache.end()) return found->second;
  const std::filesystem::path path = kPictureDir / ("wizard" + std::to_string(width) + ".png");
  if (!std::filesystem::exists(path)) {
    std::filesystem::create_directories(kPictureDir);
    const std::string command =
        "/usr/bin/convert wizard: -resize " + std::to_string(width) + "x '" + path.string() + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
  }
  Canvas canvas(1, 1);
  PointList points;
  LoadPictureFile(canvas, points, path, 150, 0, ScanOrder::kColumns);
  return cache.emplace(width, std::move(points)).first->second;
}

class CountingCallbacks : public DrawCallbacks {
 public:
  void OnRunEvent(std::int32_t phase, std::int32_t strokes, std::int32_t points) override {
    if (phase == 1) {
      this->strokes = strokes;
      this->points = points;
    }
  }
  void OnStrokeBegin(std::int32_t, std::int32_t, std::int32_t) override {}
  std::int32_t OnPoint(std::int32_t, std::int32_t) override { return 1; }
  void OnStrokeEnd(std::int32_t, std::int32_t, std::int32_t) override {}
  std::int32_t strokes = 0;
  std::int32_t points = 0;
};

void Plan(benchmark::State& state, int width, PlannerEngine engine, int order, int straight) {
  const PointList& points = WizardPoints(width);
  CountingCallbacks callbacks;
  for (auto _ : state) {
    PlanStrokes(points, kConnectOffset, order, kNearestOffset, straight, callbacks, engine);
  }
  state.counters["points"] = static_cast<double>(points.size());
  state.counters["strokes"] = callbacks.strokes;
}

std::string PlanName(const char* engine, int width, int order, int straight) {
  return std::string("Plan/") + engine + "/wizard" + std::to_string(width) + "/order" +
         std::to_string(order) + "/straight" + std::to_string(straight);
}

// Keeps each run's CPU time per iteration (ns) and its point count.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  struct Result {
    double nanoseconds;
    double points;
  };
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const double nanoseconds = run.GetAdjustedCPUTime() *
                                 benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                 benchmark::GetTimeUnitMultiplier(run.time_unit);
      const auto points = run.counters.find("points");
      // Keyed by the registered name (without suffixes such as "/iterations:1").
      results[run.run_name.function_name] = {
          nanoseconds, points == run.counters.end() ? 0.0 : points->second.value};
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const Result* Find(const std::string& name) const {
    const auto found = results.find(name);
    return found == results.end() ? nullptr : &found->second;
  }
  std::map<std::string, Result> results;
};

void RegisterAll() {
  for (int width : kScalingWidths) {
    for (int order : kOrders) {
      for (int straight = 0; straight <= 1; ++straight) {
        benchmark::RegisterBenchmark(PlanName("fast", width, order, straight).c_str(), Plan, width,
                                     PlannerEngine::kFast, order, straight)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  for (int width : kComparedWidths) {
    for (int order : kOrders) {
      for (int straight = 0; straight <= 1; ++straight) {
        benchmark::RegisterBenchmark(PlanName("reference", width, order, straight).c_str(), Plan,
                                     width, PlannerEngine::kReference, order, straight)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
      }
    }
  }
}

void PrintSummary(const RecordingReporter& reporter) {
  std::printf("\nReference / production engine (CPU time, this run):\n");
  for (int width : kComparedWidths) {
    for (int order : kOrders) {
      for (int straight = 0; straight <= 1; ++straight) {
        const auto* fast = reporter.Find(PlanName("fast", width, order, straight));
        const auto* reference = reporter.Find(PlanName("reference", width, order, straight));
        if (fast == nullptr || reference == nullptr) continue;
        std::printf("  wizard%-5d %8.0f points  order %d  straight %d  %10.1f x\n", width,
                    fast->points, order, straight, reference->nanoseconds / fast->nanoseconds);
      }
    }
  }
  std::printf("\nProduction engine, nanoseconds per point:\n  %-12s %9s", "", "points");
  for (int order : kOrders) {
    for (int straight = 0; straight <= 1; ++straight) std::printf("   o%d s%d", order, straight);
  }
  std::printf("\n");
  for (int width : kScalingWidths) {
    const auto* first = reporter.Find(PlanName("fast", width, 0, 0));
    if (first == nullptr) continue;
    std::printf("  wizard%-5d %10.0f", width, first->points);
    for (int order : kOrders) {
      for (int straight = 0; straight <= 1; ++straight) {
        const auto* result = reporter.Find(PlanName("fast", width, order, straight));
        std::printf(" %7.0f", result ? result->nanoseconds / result->points : 0.0);
      }
    }
    std::printf("\n");
  }
}

}  // namespace
}  // namespace quenlo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  quenlo::RegisterAll();
  quenlo::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  quenlo::PrintSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
