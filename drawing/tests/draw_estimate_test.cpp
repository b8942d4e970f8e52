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
  meter.RecordSample(1, 20, 20000.0);  // 1 ms a pause
  EXPECT_DOUBLE_EQ(*meter.MicrosecondsPerMove(1), 1000.0);
  meter.RecordRun(1, 49, 10);  // too short to say anything
  EXPECT_DOUBLE_EQ(*meter.MicrosecondsPerMove(1), 1000.0);
  meter.RecordRun(1, 1000, 1500);  // 1.5 ms a move: 0.5 ms beyond the pause
  EXPECT_DOUBLE_EQ(*meter.MicrosecondsPerMove(1), 1500.0);
  meter.RecordSample(1, 20, 2000.0);  // a later sample does not replace a run
  EXPECT_DOUBLE_EQ(*meter.MicrosecondsPerMove(1), 1500.0);
  EXPECT_FALSE(meter.MicrosecondsPerMove(200).has_value());  // nothing known at this delay
  meter.RecordSample(200, 10, 30000.0);                      // 3 ms a pause, and the move's 0.5 ms
  EXPECT_DOUBLE_EQ(*meter.MicrosecondsPerMove(200), 3500.0);
}

TEST(DrawTimeTexts, EstimateRemainingAndTexts) {
  EXPECT_EQ(EstimateMilliseconds(3000, 1500.0), 4500);
  EXPECT_EQ(EstimateMilliseconds(0, 1500.0), 0);
  // Before the first move the estimate; then the run's own pace.
  EXPECT_EQ(RemainingMilliseconds(0, 100, 0, 2000.0), 200);
  EXPECT_EQ(RemainingMilliseconds(25, 100, 1000, 2000.0), 3000);
  EXPECT_EQ(RemainingMilliseconds(120, 100, 1000, 2000.0), 0);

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
