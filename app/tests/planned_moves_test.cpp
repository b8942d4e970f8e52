#include "app/planned_moves.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quenlo {
namespace {

// Two strokes: a row of five points and, apart from it, a column of three.
PointList TwoStrokes() {
  PointList points;
  for (int x = 0; x < 5; ++x) points.push_back({x, 0});
  for (int y = 10; y < 13; ++y) points.push_back({40, y});
  return points;
}

MoveCount Counted(const PointList& points, const PlanSettings& settings) {
  return CountMoves(points, settings.connectOffset, settings.order, settings.nearestOffset,
                    settings.straightLines);
}

bool CollectedWithin(PlannedMoves& planned, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!planned.Collect()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool SameCount(const MoveCount& a, const MoveCount& b) {
  return a.strokeStarts == b.strokeStarts && a.pointMoves == b.pointMoves;
}

TEST(PlannedMovesTest, ACountIsMadeOnceForItsSettingsAndDroppedWithThePicture) {
  const PointList points = TwoStrokes();
  const PlanSettings settings;
  PlannedMoves planned;
  EXPECT_TRUE(planned.Request(points, settings));
  EXPECT_TRUE(planned.Request(points, settings));  // the same count goes on
  ASSERT_TRUE(CollectedWithin(planned, std::chrono::seconds(10)));
  ASSERT_TRUE(planned.Kept(settings));
  EXPECT_TRUE(SameCount(*planned.Kept(settings), Counted(points, settings)));
  EXPECT_FALSE(planned.Request(points, settings));  // kept: nothing to wait for
  EXPECT_FALSE(planned.Counting());

  PlanSettings other = settings;
  other.connectOffset = 5;
  EXPECT_FALSE(planned.Kept(other));
  EXPECT_TRUE(planned.Request(points, other));
  planned.Forget();  // a new picture: the running count is abandoned, the kept one dropped
  EXPECT_FALSE(planned.Counting());
  EXPECT_FALSE(planned.Kept(settings));
  EXPECT_FALSE(planned.Collect());
}

TEST(PlannedMovesTest, ARunTakesTheKeptCountACountMadeAtOnceOrTheListsSize) {
  const PlanSettings settings;
  PlannedMoves planned;
  const PointList small = TwoStrokes();
  // Made at once, then kept.
  EXPECT_TRUE(SameCount(planned.ForRun(small, settings), Counted(small, settings)));
  EXPECT_TRUE(planned.Kept(settings));
  // Too long to count at the run's start: at most one move a point, the count running dropped.
  PointList large(PlannedMoves::kCountAtStartPoints + 1);
  for (std::size_t i = 0; i < large.size(); ++i) {
    large[i] = {static_cast<std::int32_t>(i % 1000), static_cast<std::int32_t>(i / 1000)};
  }
  planned.Forget();
  EXPECT_TRUE(planned.Request(large, settings));
  const MoveCount bound = planned.ForRun(large, settings);
  EXPECT_EQ(bound.Total(), static_cast<std::int64_t>(large.size()));
  EXPECT_FALSE(planned.Counting());
}

}  // namespace
}  // namespace quenlo
