#include "drawing/mouse_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/stroke_planner.h"
#include "drawing/tests/fake_desktop.h"

namespace quenlo {
namespace {

using Lines = std::vector<std::string>;
const std::string kStartText = "开始作画\r\n\r\n按F5结束，请不要移动鼠标\r\n\r\n";

// A driver over a fake desktop; the point list size and the delay text can change at any time.
struct DriverRig {
  DriverRig()
      : driver(
            desktop, state, "F5", [this] { return delayText; }, [this] { return listSize; }) {}
  // Plans `list` in the order "顺序", connect offset 1, straight lines off.
  void Run(const PointList& list) {
    listSize = list.size();
    PlanStrokes(list, 1, 0, 40, 0, driver);
  }
  FakeDesktop desktop;
  DrawingState state;
  std::string delayText = "150";
  std::size_t listSize = 0;
  MouseDriver driver;
};

TEST(MouseDriver, EmptyListLogsStartAndTotalsAndSendsNoInput) {
  DriverRig rig;
  rig.Run({});
  EXPECT_EQ(rig.desktop.log, kStartText + "\r\n结束作画,耗时0s\r\n共画点数 0/0");
  EXPECT_EQ(rig.desktop.input, Lines{});
  EXPECT_EQ(rig.state.isDrawing, 0);
}

TEST(MouseDriver, NormalRunDrawsRelativeToTheCursorAndReleasesOncePerPress) {
  DriverRig rig;
  rig.desktop.cursor = {100, 200};
  rig.desktop.uptime = 1000;
  rig.desktop.millisecondsPerWait = 2500;
  rig.Run({{0, 0}, {1, 0}, {5, 5}});
  EXPECT_EQ(rig.desktop.input, (Lines{"move 100 200", "down", "move 101 200", "wait 150", "up",
                                      "move 105 205", "down", "up"}));
  EXPECT_EQ(rig.desktop.log, kStartText +
                                 "1:(0,0)-2-(1,0)\r\n"
                                 "2:(5,5)-1-(5,5)\r\n"
                                 "\r\n结束作画,耗时2s\r\n共画点数 3/3");
  EXPECT_EQ(rig.state.runStartTicks, 2500);
  EXPECT_EQ(rig.state.pointDelay, 150);
  EXPECT_EQ(rig.state.isDrawing, 0);
}

TEST(MouseDriver, RunStoppedMidStrokeHasNoEndTextForThatStroke) {
  DriverRig rig;
  rig.desktop.onWait = [&](int wait) {
    if (wait == 2) rig.state.isDrawing = 0;  // what the hotkey's stop press does
  };
  rig.Run({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {9, 9}});
  EXPECT_EQ(rig.desktop.input,
            (Lines{"move 0 0", "down", "move 1 0", "wait 150", "move 2 0", "wait 150", "up"}));
  EXPECT_EQ(rig.desktop.log, kStartText + "1:(0,0)-\r\n结束作画,耗时0s\r\n共画点数 0/5");
}

TEST(MouseDriver, OriginOffsetAndNegativeCoordinates) {
  DriverRig rig;
  rig.desktop.cursor = {500, 300};
  rig.Run({{10, 20}, {-3, -4}});
  EXPECT_EQ(rig.desktop.input,
            (Lines{"move 510 320", "down", "up", "move 497 296", "down", "up"}));
  EXPECT_NE(rig.desktop.log.find("2:(-3,-4)-1-(-3,-4)\r\n"), std::string::npos);
}

TEST(MouseDriver, ElapsedWholeSecondsWithWrappingUptime) {
  struct Case {
    std::uint32_t begin, end;
    const char* expected;
  };
  const Case cases[] = {
      {5000, 5999, "耗时0s"},  // shorter than a second
      {5000, 6000, "耗时1s"},
      {0, 61500, "耗时61s"},
      {0xFFFFFF00u, 0x100, "耗时0s"},     // the uptime wrapped: 512 ms
      {0, 0x80000000u, "耗时-2147483s"},  // beyond 24.8 days the signed value is negative
  };
  for (const Case& c : cases) {
    DriverRig rig;
    rig.desktop.uptime = c.begin;
    rig.driver.OnRunEvent(0, 0, 0);
    rig.desktop.uptime = c.end;
    rig.driver.OnRunEvent(1, 0, 0);
    EXPECT_NE(rig.desktop.log.find(std::string("\r\n结束作画,") + c.expected + "\r\n"),
              std::string::npos)
        << rig.desktop.log;
  }
}

TEST(MouseDriver, DelayTextIsReadAsAWholeNumber) {
  struct Case {
    const char* text;
    const char* wait;
  };
  const Case cases[] = {{"150", "wait 150"},
                        {"-5", "wait -5"},
                        {"abc", "wait 0"},
                        {"2147483647", "wait 2147483647"},
                        {"12ms", "wait 12"}};
  for (const Case& c : cases) {
    DriverRig rig;
    rig.delayText = c.text;
    rig.Run({{0, 0}, {0, 1}});
    EXPECT_EQ(rig.desktop.input[3], c.wait) << c.text;
  }
}

TEST(MouseDriver, DelayChangedDuringARunTakesEffectAtTheNextRun) {
  DriverRig rig;
  rig.desktop.onWait = [&](int) { rig.delayText = "7"; };
  rig.Run({{0, 0}, {0, 1}, {0, 2}});
  EXPECT_EQ(rig.desktop.input, (Lines{"move 0 0", "down", "move 0 1", "wait 150", "move 0 2",
                                      "wait 150", "up"}));
  rig.desktop.input.clear();
  rig.Run({{0, 0}, {0, 1}});
  EXPECT_EQ(rig.desktop.input[3], "wait 7");
}

TEST(MouseDriver, TotalUsesTheListSizeAtTheEndOfTheRun) {
  DriverRig rig;
  rig.desktop.onWait = [&](int) { rig.listSize = 7; };  // a new picture loaded mid-run
  rig.Run({{0, 0}, {1, 0}});
  EXPECT_NE(rig.desktop.log.find("共画点数 2/7"), std::string::npos) << rig.desktop.log;
}

TEST(MouseDriver, StopLoggingLeavesTheLogAloneButStillReleases) {
  DriverRig rig;
  rig.desktop.onWait = [&](int) {
    rig.driver.StopLogging();
    rig.state.isDrawing = 0;
  };
  rig.Run({{0, 0}, {1, 0}, {2, 0}});
  // What was collected, the start text included (no write was due yet), was never shown.
  EXPECT_EQ(rig.desktop.log, "");
  EXPECT_EQ(rig.desktop.input.back(), "up");
}

TEST(MouseDriver, EveryInputIsHandedOverBeforeTheNextInputOrPause) {
  DriverRig rig;
  rig.desktop.onWait = [&](int wait) {
    if (wait == 5) rig.state.isDrawing = 0;
  };
  for (int straightLines : {0, 1}) {
    PointList list;
    for (int i = 0; i < 30; ++i) list.push_back({i % 10, i / 10 * 2});
    rig.state.isDrawing = 0;
    rig.listSize = list.size();
    PlanStrokes(list, 1, 0, 40, straightLines, rig.driver);
  }
  EXPECT_GT(rig.desktop.waits, 5);
  EXPECT_EQ(rig.desktop.notHandedOver, Lines{});
}

// Log pieces are collected and shown at most every kLogInterval milliseconds, before a long
// pause, and at the end; the final text is the same whatever the timing.
TEST(MouseDriver, LogPiecesAreShownTogetherWithTheSameFinalText) {
  PointList strokes;  // 40 strokes of 3 points, each on its own row
  for (int row = 0; row < 40; ++row) {
    for (int x = 0; x < 3; ++x) strokes.push_back({x, 2 * row});
  }
  std::string expected;
  for (int row = 0; row < 40; ++row) {
    expected += std::to_string(row + 1) + ":(0," + std::to_string(2 * row) + ")-3-(2," +
                std::to_string(2 * row) + ")\r\n";
  }
  struct Case {
    const char* delay;        // microseconds
    std::uint32_t msPerWait;  // how long each pause takes
    std::uint32_t msPerLogWrite;
    int mostWrites;  // log writes allowed, the end included
    int fewestWrites;
  };
  const Case cases[] = {
      {"1", 0, 0, 1, 1},                       // a quick run: the start and all else in one write
      {"1", 10, 0, 2 + 80 * 10 / 50 + 1, 10},  // 80 pauses of 10 ms: about every 50 ms
      // Writes of 1 ms: at most one per 200 ms of run, the start and end writes aside.
      {"1", 10, 1, 2 + 2 + 80 * 10 / 200 + 1, 4},
      {"60000", 60, 0, 2 + 80, 40},  // each pause longer than the interval
      {"60000", 60, 5, 2 + 80, 40},  // however slow the writes
  };
  for (const Case& c : cases) {
    DriverRig rig;
    rig.delayText = c.delay;
    rig.desktop.millisecondsPerWait = c.msPerWait;
    rig.desktop.millisecondsPerLogWrite = c.msPerLogWrite;
    int writesSeenAtLongPauses = 0;
    rig.desktop.onWait = [&](int) {
      // Before a pause longer than the interval, nothing collected is held back.
      if (c.msPerWait > 50 && rig.desktop.log.back() == '-') ++writesSeenAtLongPauses;
    };
    rig.Run(strokes);
    EXPECT_EQ(rig.desktop.log.substr(0, kStartText.size()), kStartText) << c.delay;
    EXPECT_EQ(rig.desktop.log.substr(kStartText.size(), expected.size()), expected) << c.delay;
    EXPECT_LE(rig.desktop.logWrites, c.mostWrites) << c.delay;
    EXPECT_GE(rig.desktop.logWrites, c.fewestWrites) << c.delay;
    if (c.msPerWait > 50) {
      EXPECT_EQ(writesSeenAtLongPauses, 80) << c.delay;
    }
  }
}

}  // namespace
}  // namespace quenlo
