/*
 * Checks stroke tracing under order 0. Worked lists run through PlanStrokes on both engines;
 * direct calls to TraceStroke and ExtendStraightRun show what each leaves in the working copy, the
 * current point and the point count after a stop or a straight run.
 */
#include "drawing/stroke_tracer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/tests/recording_callbacks.h"

namespace quenlo {
namespace {

using Lines = std::vector<std::string>;

PointList HorizontalLine(int length) {
  PointList line;
  // Pixels x = 0 to length - 1 in row 0, in increasing order.
  for (int x = 0; x < length; ++x) line.push_back({x, 0});
  return line;
}

// Worked examples with the order "顺序", run through both engines.
TEST(StrokeTracer, FollowsNeighboursAndStraightRuns) {
  struct Case {
    const char* what;
    PointList list;
    std::int32_t connectOffset;
    std::int32_t straightLines;
    Lines expected;
  };
  // In the L shape with straight lines on, only the run's ends are reported: (2, 0) where the
  // direction turns, then (2, 2). From (0, 0), the orthogonal (0, 1) is taken before the diagonal
  // (1, 1) in either record order. A duplicate of the current point is taken before the neighbour
  // (4, 3), though it lies later in the list.
  const Case cases[] = {
      {"line, straight lines off",
       HorizontalLine(10),
       1,
       0,
       {"run 0 0 0", "begin 0 0 1", "point 1 0", "point 2 0", "point 3 0", "point 4 0", "point 5 0",
        "point 6 0", "point 7 0", "point 8 0", "point 9 0", "end 9 0 10", "run 1 1 10"}},
      {"line, straight lines on",
       HorizontalLine(10),
       1,
       1,
       {"run 0 0 0", "begin 0 0 1", "point 9 0", "end 9 0 2", "run 1 1 2"}},
      {"L shape, straight lines on",
       {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}},
       1,
       1,
       {"run 0 0 0", "begin 0 0 1", "point 2 0", "point 2 2", "end 2 2 3", "run 1 1 3"}},
      {"orthogonal neighbour before the diagonal one",
       {{0, 0}, {1, 1}, {0, 1}},
       1,
       0,
       {"run 0 0 0", "begin 0 0 1", "point 0 1", "point 1 1", "end 1 1 3", "run 1 1 3"}},
      {"orthogonal neighbour first, other record order",
       {{0, 0}, {0, 1}, {1, 1}},
       1,
       0,
       {"run 0 0 0", "begin 0 0 1", "point 0 1", "point 1 1", "end 1 1 3", "run 1 1 3"}},
      {"two pixels apart: two strokes",
       {{0, 0}, {2, 0}},
       1,
       0,
       {"run 0 0 0", "begin 0 0 1", "end 0 0 1", "begin 2 0 2", "end 2 0 1", "run 1 2 2"}},
      {"a straight run steps back past its start",
       {{5, 0}, {6, 0}, {4, 0}, {3, 0}},
       2,
       1,
       {"run 0 0 0", "begin 5 0 1", "point 3 0", "end 3 0 2", "run 1 1 2"}},
      {"connect offset 0: single points, duplicates too",
       {{0, 0}, {0, 0}, {1, 0}},
       0,
       0,
       {"run 0 0 0", "begin 0 0 1", "end 0 0 1", "begin 0 0 2", "end 0 0 1", "begin 1 0 3",
        "end 1 0 1", "run 1 3 3"}},
      {"negative connect offset: single points",
       {{0, 0}, {1, 0}},
       -1,
       1,
       {"run 0 0 0", "begin 0 0 1", "end 0 0 1", "begin 1 0 2", "end 1 0 1", "run 1 2 2"}},
      {"connect offset 1 takes a duplicate of the current point first",
       {{3, 3}, {4, 3}, {3, 3}},
       1,
       0,
       {"run 0 0 0", "begin 3 3 1", "point 3 3", "point 4 3", "end 4 3 3", "run 1 1 3"}},
  };
  // These expected listings are short, so a whole-list EXPECT_EQ stays readable.
  for (const Case& c : cases) {
    const PlanSettings settings{c.connectOffset, 0, 40, c.straightLines};
    EXPECT_EQ(RecordPlan(c.list, settings, PlannerEngine::kReference), c.expected) << c.what;
    EXPECT_EQ(RecordPlan(c.list, settings, PlannerEngine::kFast), c.expected) << c.what;
  }
}

TEST(StrokeTracer, StopOnTheThirdPointLeavesTheRestOfTheWorkingCopy) {
  PointList workingCopy = HorizontalLine(10);
  // TraceStroke receives the list without the start point, as the planner hands it over.
  workingCopy.erase(workingCopy.begin());  // the planner has taken the start point (0, 0)
  PixelPoint current{0, 0};
  std::int32_t pointCount = 1;
  RecordingCallbacks callbacks(/*stopAtPoint=*/3);
  // The third OnPoint returns 0, so TraceStroke returns 0. Points (1, 0) to (3, 0) have been
  // reported and removed, current is the last reported point, and pointCount rises from 1 to 4,
  // counting the start.
  EXPECT_EQ(TraceStroke(workingCopy, current, 1, callbacks, 0, pointCount), 0);
  EXPECT_EQ(callbacks.lines, (Lines{"point 1 0", "point 2 0", "point 3 0"}));
  EXPECT_EQ(workingCopy, (PointList{{4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}));
  EXPECT_EQ(current, (PixelPoint{3, 0}));
  EXPECT_EQ(pointCount, 4);
}

TEST(StrokeTracer, StraightRunRemovesThePointsItPassesOver) {
  // (9, 9) lies off the row and (4, 1) off the line, so neither should be consumed.
  PointList workingCopy = {{9, 9}, {2, 0}, {3, 0}, {4, 1}};
  PixelPoint current{0, 0};
  // Moving in direction (1, 0) from (0, 0), the run passes over (2, 0) and (3, 0), removing both
  // and stopping at (3, 0). The untouched records keep their order.
  ExtendStraightRun(workingCopy, current, {1, 0}, 1);
  EXPECT_EQ(current, (PixelPoint{3, 0}));
  EXPECT_EQ(workingCopy, (PointList{{9, 9}, {4, 1}}));
}

}  // namespace
}  // namespace quenlo
