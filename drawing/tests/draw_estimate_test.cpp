#include "drawing/draw_estimate.h"

#include <gtest/gtest.h>

#include "drawing/tests/recording_callbacks.h"

namespace quenlo {
namespace {

TEST(CountMoves, CountsWhatTheRunWouldDo) {
  // An L of seven points and a lone point: with straight lines on, the planner skips the
  // inner points of each straight piece.
  const PointList points = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {9, 9}};
  for (const std::int32_t straight : {0, 1}) {
    for (const std::int32_t order : {0, 1, 2, 3}) {
      RecordingCallbacks recorded;
      PlanStrokes(points, 1, order, 40, straight, recorded);
      MoveCount expected;
      for (const std::string& line : recorded.lines) {
        if (line.rfind("begin", 0) == 0) ++expected.strokeStarts;
        if (line.rfind("point", 0) == 0) ++expected.pointMoves;
      }
      const MoveCount count = CountMoves(points, 1, order, 40, straight);
      EXPECT_EQ(count.strokeStarts, expected.strokeStarts) << straight << " " << order;
      EXPECT_EQ(count.pointMoves, expected.pointMoves) << straight << " " << order;
    }
  }
  EXPECT_EQ(CountMoves(points, 1, 0, 40, 0).Total(), 8);
  EXPECT_LT(CountMoves(points, 1, 0, 40, 1).Total(), 8);
  EXPECT_EQ(CountMoves({}, 1, 2, 40, 1).Total(), 0);
}

TEST(MoveCostMeter, ARunsMeasurementOutranksASampleAndTeachesTheCostBeyondThePause) {
  MoveCostMeter meter;
  EXPECT_FALSE(meter.MicrosecondsPerMove(1).has_value());
  meter.RecordSample(1, 1, 20, 20000.0);  // 1 ms a pause
  EXPECT_DOUBLE_EQ(*meter.MicrosecondsPerMove(1), 1000.0);
  meter.RecordRun(1, 49, 10);  // too short to say anything
  EXPECT_DOUBLE_EQ(*meter.MicrosecondsPerMove(1), 1000.0);
  meter.RecordRun(1, 1000, 1500);  // 1.5 ms a move: 0.5 ms beyond the pause
  EXPECT_DOUBLE_EQ(*meter.MicrosecondsPerMove(1), 1500.0);
  meter.RecordSample(1, 1, 20, 2000.0);  // a later sample does not replace a run
  EXPECT_DOUBLE_EQ(*meter.MicrosecondsPerMove(1), 1500.0);
  EXPECT_FALSE(meter.MicrosecondsPerMove(200).has_value());  // nothing known at this delay
  meter.RecordSample(200, 200, 10, 30000.0);                 // 3 ms a pause, and the move's 0.5 ms
  EXPECT_DOUBLE_EQ(*meter.MicrosecondsPerMove(200), 3500.0);
}

TEST(MoveCostMeter, ALongPauseIsSampledShortAndScaled) {
  // Typing 30000000 must not make the window wait 30 s for its estimate.
  EXPECT_EQ(MoveCostMeter::SampledDelay(30000000), MoveCostMeter::kLongestSampledPause);
  EXPECT_EQ(MoveCostMeter::SampledDelay(150), 150);
  MoveCostMeter meter;
  // Pauses of 2 ms took 2.3 ms each: a pause of 30 s costs 30 s and the same 0.3 ms.
  meter.RecordSample(30000000, 2000, 20, 46000.0);
  EXPECT_DOUBLE_EQ(*meter.MicrosecondsPerMove(30000000), 30000300.0);
  // A pause that took less than its length says nothing below it.
  meter.RecordSample(5000000, 2000, 20, 30000.0);
  EXPECT_DOUBLE_EQ(*meter.MicrosecondsPerMove(5000000), 5000000.0);
}

TEST(RemainingTime, NeverGrowsAtASteadyPaceAlsoDuringALongPause) {
  // 100 pauses of 30 s each, sampled once a second: the pauses' starts are the only progress
  // the run shows for half a minute at a time.
  constexpr std::int64_t kPause = 30000;
  constexpr std::int64_t kTotal = 100;
  std::int64_t previous = kTotal * kPause;
  for (std::int64_t now = 0; now < kTotal * kPause; now += 1000) {
    const std::int64_t begun = now / kPause + 1;
    const std::int64_t last = (begun - 1) * kPause;
    const std::int64_t left =
        RemainingMilliseconds(begun, kTotal, 0, last, now - last, 1000.0 * kPause);
    ASSERT_LE(left, previous) << "at " << now << " ms";
    ASSERT_EQ(left, kTotal * kPause - now) << "at " << now << " ms";
    previous = left;
  }
}

TEST(DrawTimeTexts, EstimateRemainingAndTexts) {
  EXPECT_EQ(EstimateMilliseconds(3000, 1500.0), 4500);
  EXPECT_EQ(EstimateMilliseconds(0, 1500.0), 0);
  // Before the second pause the estimate's pace; then the run's own, from its first pause on.
  EXPECT_EQ(RemainingMilliseconds(0, 100, 0, 0, 0, 2000.0), 200);
  EXPECT_EQ(RemainingMilliseconds(1, 100, 50, 50, 1, 2000.0), 99 * 2 + 1);
  EXPECT_EQ(RemainingMilliseconds(25, 100, 40, 1000, 0, 2000.0), 75 * 40 + 40);
  EXPECT_EQ(RemainingMilliseconds(120, 100, 0, 1000, 500, 2000.0), 0);

  struct Case {
    std::int64_t milliseconds;
    const char* text;
  };
  const Case durations[] = {{0, "0秒"},
                            {1, "1秒"},
                            {59000, "59秒"},
                            {59001, "1分00秒"},
                            {65000, "1分05秒"},
                            {3599000, "59分59秒"},
                            {3600000, "1小时00分"},
                            {7380000, "2小时03分"}};
  for (const Case& c : durations) EXPECT_EQ(DurationText(c.milliseconds), c.text);
  EXPECT_EQ(EstimateText(65000), "预计用时 约1分05秒");
  EXPECT_EQ(ProgressCaptionPrefix(37, 100, 42000), "37% 剩余约42秒 - ");
  EXPECT_EQ(ProgressCaptionPrefix(150, 100, 0), "100% 剩余约0秒 - ");
  EXPECT_EQ(ProgressCaptionPrefix(0, 0, 0), "100% 剩余约0秒 - ");
}

}  // namespace
}  // namespace quenlo
