// A drawing run that runs out of memory still ends with its end report and the button released.
// This program replaces the global allocator with one that can be told to refuse large blocks,
// as a 32-bit program does when its address space is used up.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "drawing/draw_estimate.h"
#include "drawing/drawing_run.h"
#include "drawing/stroke_planner.h"
#include "drawing/tests/fake_desktop.h"
#include "drawing/tests/recording_callbacks.h"

namespace {

// Blocks larger than this many bytes are refused; 0 refuses nothing.
std::size_t gRefuseAbove = 0;
// The bytes in use (as asked for) and the most in use since the last reset.
std::size_t gInUse = 0;
std::size_t gPeak = 0;
// Each block starts with its size, for the count on its release.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  if (gRefuseAbove != 0 && size > gRefuseAbove) throw std::bad_alloc();
  if (auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader))) {
    *reinterpret_cast<std::size_t*>(block) = size;
    gInUse += size;
    if (gInUse > gPeak) gPeak = gInUse;
    return block + kHeader;
  }
  throw std::bad_alloc();
}

void Release(void* block) noexcept {
  if (!block) return;
  auto* start = static_cast<unsigned char*>(block) - kHeader;
  gInUse -= *reinterpret_cast<std::size_t*>(start);
  std::free(start);
}

// Refuses blocks above `bytes` for the life of the object.
struct RefuseLargeBlocks {
  explicit RefuseLargeBlocks(std::size_t bytes) { gRefuseAbove = bytes; }
  ~RefuseLargeBlocks() { gRefuseAbove = 0; }
};

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

namespace quenlo {
namespace {

// A picture's worth of strokes: lines and scattered points.
PointList Drawing(std::size_t count) {
  PointList points;
  for (std::size_t i = 0; points.size() < count; ++i) {
    const auto x = static_cast<std::int32_t>(i % 500);
    const auto y = static_cast<std::int32_t>((i / 500) * 3 + (i % 7 == 0 ? 1 : 0));
    points.push_back({x, y});
  }
  return points;
}

std::vector<std::string> PlanWithBlocksRefusedAbove(const PointList& points, std::size_t bytes) {
  RecordingCallbacks callbacks;
  callbacks.lines.reserve(4 * points.size() + 16);  // the record itself must not run out
  {
    RefuseLargeBlocks refuse(bytes);
    PlanStrokes(points, 1, 2, 40, 1, callbacks, PlannerEngine::kFast);
  }
  return callbacks.lines;
}

TEST(OutOfMemory, PlannerFallsBackToThePlainCopyWithTheSameStrokes) {
  const PointList points = Drawing(20000);
  const std::vector<std::string> expected = PlanWithBlocksRefusedAbove(points, 0);
  // The plain copy takes 8 bytes a point in one block; the index needs larger blocks.
  const std::vector<std::string> lines = PlanWithBlocksRefusedAbove(points, 8 * points.size());
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(lines.back(), expected.back());
}

TEST(OutOfMemory, ALongListIsNotPlannedByThePlainEngine) {
  // The plain engine is quadratic: past kPlainFallbackPoints the run ends instead.
  const PointList points = Drawing(kPlainFallbackPoints + 1);
  const std::vector<std::string> lines = PlanWithBlocksRefusedAbove(points, 8 * points.size());
  EXPECT_EQ(lines, (std::vector<std::string>{"run 0 0 0", "run 1 0 0"}));
}

// The address space a plan takes at its peak, per point, for the layouts that cost the index
// the most: each point alone in its 8 x 8 pixels (the flat cell table at its largest), points
// far apart (the hash table), a solid block and a line drawing.
TEST(OutOfMemory, APlanTakesAtMostItsBytesPerPoint) {
  constexpr std::int32_t kCount = 30000;
  struct Case {
    const char* what;
    PointList points;
  };
  std::vector<Case> cases(4);
  cases[0].what = "one point in 8 x 8 pixels";
  cases[1].what = "far apart";
  cases[2].what = "solid";
  cases[3].what = "line drawing";
  for (std::int32_t i = 0; i < kCount; ++i) {
    cases[0].points.push_back({8 * (i % 120), 8 * (i / 120)});
    cases[1].points.push_back({static_cast<std::int32_t>(std::int64_t{i} * 7919 % 1000003 * 97),
                               static_cast<std::int32_t>(std::int64_t{i} * 104729 % 999983 * 89)});
    cases[2].points.push_back({i % 200, i / 200});
  }
  cases[3].points = Drawing(kCount);
  for (const Case& c : cases) {
    gPeak = gInUse;
    const std::size_t before = gInUse;
    CountMoves(c.points, 1, 2, 40, 1);
    const double perPoint = static_cast<double>(gPeak - before) / kCount;
    std::printf("%s: %.1f bytes a point at the peak\n", c.what, perPoint);
    EXPECT_LE(perPoint, static_cast<double>(kPlanBytesPerPoint)) << c.what;
  }
}

TEST(OutOfMemory, RunWithoutRoomForAnyCopyStillEndsWithItsEndReport) {
  const PointList points = Drawing(20000);
  const std::vector<std::string> lines = PlanWithBlocksRefusedAbove(points, 1000);
  EXPECT_EQ(lines, (std::vector<std::string>{"run 0 0 0", "run 1 0 0"}));
}

TEST(OutOfMemory, DrawingRunEndsWithItsTextsAndTheButtonReleased) {
  FakeDesktop desktop;
  DrawingState state;
  const PointList points = Drawing(20000);
  DrawingRun run(desktop, state, points, "F5", [] { return std::string("1"); });
  desktop.input.reserve(100000);
  {
    RefuseLargeBlocks refuse(1000);
    run.OnHotkeyPress([] { return DrawSettings(); }, 1);
  }
  EXPECT_EQ(desktop.log,
            "开始作画\r\n\r\n按F5结束，请不要移动鼠标\r\n\r\n"
            "\r\n结束作画,耗时0s\r\n共画点数 0/20000");
  EXPECT_EQ(desktop.input, std::vector<std::string>{});  // nothing pressed, nothing released
  EXPECT_EQ(state.isDrawing, 0);
  EXPECT_FALSE(run.RunInProgress());
  EXPECT_FALSE(desktop.inputThroughOwnWindows);
}

}  // namespace
}  // namespace quenlo
