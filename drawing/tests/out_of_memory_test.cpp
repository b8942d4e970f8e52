// A drawing run that runs out of memory still ends with its end report and the button released.
// This program replaces the global allocator with one that can be told to refuse large blocks,
// as a 32-bit program does when its address space is used up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "drawing/drawing_run.h"
#include "drawing/stroke_planner.h"
#include "drawing/tests/fake_desktop.h"
#include "drawing/tests/recording_callbacks.h"

namespace {

// Blocks larger than this many bytes are refused; 0 refuses nothing.
std::size_t gRefuseAbove = 0;

void* Allocate(std::size_t size) {
  if (gRefuseAbove != 0 && size > gRefuseAbove) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

// Refuses blocks above `bytes` for the life of the object.
struct RefuseLargeBlocks {
  explicit RefuseLargeBlocks(std::size_t bytes) { gRefuseAbove = bytes; }
  ~RefuseLargeBlocks() { gRefuseAbove = 0; }
};

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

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
  EXPECT_EQ(desktop.input.back(), "up");
  EXPECT_EQ(state.isDrawing, 0);
  EXPECT_FALSE(run.RunInProgress());
  EXPECT_FALSE(desktop.inputThroughOwnWindows);
}

}  // namespace
}  // namespace quenlo
