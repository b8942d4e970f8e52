#include "app/run_feedback.h"

#include <gtest/gtest.h>

namespace quenlo {
namespace {

using Step = EstimateSchedule::Step;

PointList Row(std::size_t length) {
  PointList points;
  for (std::size_t x = 0; x < length; ++x) points.push_back({static_cast<std::int32_t>(x), 0});
  return points;
}

// What the note does next, from each state the schedule can be in.
TEST(EstimateScheduleTest, NextStepFollowsWhatIsInProgressAndWhatIsKept) {
  const PlanSettings settings;
  PlanSettings other;
  other.connectOffset = 3;
  const MoveCount count{2, 40};
  const struct {
    const char* name;
    bool keep, picture, running, sampling, thinning;
    std::size_t points;
    PlanSettings asked;
    Step step;
  } cases[] = {
      {"nothing kept", false, false, false, false, false, 10, settings, Step::kCount},
      {"kept", true, false, false, false, false, 10, settings, Step::kEstimate},
      {"kept for other settings", true, false, false, false, false, 10, other, Step::kCount},
      {"the picture changed", true, true, false, false, false, 10, settings, Step::kCount},
      {"thinning", true, false, false, false, true, 0, settings, Step::kKeepNote},
      {"running", true, false, true, false, false, 10, settings, Step::kKeepNote},
      {"sampling", true, false, true, true, false, 10, settings, Step::kAskAgain},
      {"too long to plan", true, false, false, false, false, kMaxPlannedPoints + 1, settings,
       Step::kTooManyPoints},
  };
  for (const auto& c : cases) {
    EstimateSchedule schedule;
    if (c.keep) schedule.Keep(settings, count);
    if (c.picture) schedule.PictureChanged();
    schedule.SetRunning(c.running);
    schedule.SetSampling(c.sampling);
    EXPECT_EQ(schedule.Next(c.points, c.asked, c.thinning), c.step) << c.name;
  }
}

TEST(EstimateScheduleTest, RunTotalIsTheKeptCountACountNowOrTheListsSize) {
  const PlanSettings settings;
  EstimateSchedule schedule;
  // Kept: taken as it is, even though the list would count otherwise.
  const MoveCount kept{7, 9};
  schedule.Keep(settings, kept);
  EXPECT_EQ(schedule.CountForRun(Row(5), settings).Total(), kept.Total());

  // A short list is counted now, and the count kept for the next estimate.
  schedule.PictureChanged();
  const PointList shortList = Row(20);
  const MoveCount counted = CountMoves(shortList, settings.connectOffset, settings.order,
                                       settings.nearestOffset, settings.straightLines);
  EXPECT_EQ(schedule.CountForRun(shortList, settings).Total(), counted.Total());
  ASSERT_TRUE(schedule.KeptCount(settings));
  EXPECT_EQ(schedule.KeptCount(settings)->Total(), counted.Total());

  // A long one is not counted on the window's thread: its size bounds the moves.
  schedule.PictureChanged();
  const PointList longList = Row(EstimateSchedule::kCountAtStartPoints + 1);
  const MoveCount bound = schedule.CountForRun(longList, settings);
  EXPECT_EQ(bound.strokeStarts, 0);
  EXPECT_EQ(bound.pointMoves, static_cast<std::int64_t>(longList.size()));
  EXPECT_FALSE(schedule.KeptCount(settings));
}

// The tick count wraps every 49.7 days: a run across the wrap shows what any run shows.
TEST(RunProgressTest, ARunAcrossTheTickWrapReadsAsAnyOther) {
  const MoveCount planned{10, 90};
  const auto prefixAt = [&](std::uint32_t start) {
    RunProgress run;
    run.Start(planned, 2000.0, 500, start);
    RunCounts counts;
    counts.cursorMoves = 500 + 40;  // the desktop's moves before the run do not count
    counts.pausesBegun = 30;
    counts.firstPauseBeganAt = start + 20;
    counts.lastPauseBeganAt = start + 600;
    const std::uint32_t now = start + 650;
    EXPECT_EQ(run.Elapsed(now), 650);
    EXPECT_EQ(run.MovesDone(counts.cursorMoves), 40);
    return run.CaptionPrefix(counts, now);
  };
  const std::string plain = prefixAt(1000);
  EXPECT_EQ(plain.rfind("40% ", 0), 0u) << plain;
  EXPECT_EQ(prefixAt(0xFFFFFFFFu - 300), plain);
  EXPECT_EQ(prefixAt(0xFFFFFFFFu - 20), plain);
}

TEST(RunProgressTest, StartsAtNoneDoneWithTheTimeOfThePlanAtTheFirstCost) {
  RunProgress run;
  run.Start(MoveCount{0, 100}, 1000.0, 7, 5000);
  RunCounts counts;
  counts.cursorMoves = 7;
  EXPECT_EQ(run.CaptionPrefix(counts, 5000), ProgressCaptionPrefix(0, 100, 100));
}

}  // namespace
}  // namespace quenlo
