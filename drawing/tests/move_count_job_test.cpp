#include "drawing/move_count_job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quenlo {
namespace {

// Waits (with a generous limit) until the job has its count.
bool WaitUntilDone(const MoveCountJob& job) {
  for (int i = 0; i < 60000 && !job.Done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return job.Done();
}

PointList Rows(std::int32_t width, std::int32_t rows) {
  PointList points;
  for (std::int32_t y = 0; y < rows; ++y) {
    for (std::int32_t x = 0; x < width; ++x) points.push_back({x, 2 * y});
  }
  return points;
}

TEST(MoveCountJob, CountsACopyAsCountMovesDoes) {
  PointList points = Rows(50, 20);
  const PlanSettings settings{1, 2, 40, 0};
  MoveCountJob job;
  job.Start(points, settings);
  points.clear();  // the picture changes under the job: it counts its own copy
  ASSERT_TRUE(WaitUntilDone(job));
  const std::optional<MoveCount> count = job.Take();
  ASSERT_TRUE(count.has_value());
  const MoveCount expected = CountMoves(Rows(50, 20), 1, 2, 40, 0);
  EXPECT_EQ(count->strokeStarts, expected.strokeStarts);
  EXPECT_EQ(count->pointMoves, expected.pointMoves);
  EXPECT_FALSE(job.Busy());
  EXPECT_FALSE(job.Take().has_value());  // taken once
}

TEST(MoveCountJob, AnAbandonedOrReplacedCountIsNeverTaken) {
  MoveCountJob job;
  job.Start(Rows(2000, 500), PlanSettings{1, 0, 40, 0});  // a million points in one run
  job.Abandon();
  EXPECT_FALSE(job.Busy());
  EXPECT_FALSE(job.Take().has_value());

  job.Start(Rows(2000, 500), PlanSettings{1, 0, 40, 0});
  job.Start(Rows(3, 1), PlanSettings{1, 0, 40, 0});  // the settings changed: counted again
  ASSERT_TRUE(WaitUntilDone(job));
  EXPECT_EQ(job.Take()->Total(), 3);
}

}  // namespace
}  // namespace quenlo
