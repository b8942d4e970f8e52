#include "drawing/drawing_run.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/tests/fake_desktop.h"

namespace quenlo {
namespace {

using Lines = std::vector<std::string>;
const std::string kStartText = "开始作画\r\n\r\n按F5结束，请不要移动鼠标\r\n\r\n";

struct RunRig {
  RunRig() : run(desktop, state, points, "F5", [] { return std::string("1"); }) {}
  // A press at the desktop's uptime now, one millisecond after the last.
  void Press() {
    ++desktop.uptime;
    run.OnHotkeyPress(
        [this] {
          ++settingsReads;
          return settings;
        },
        desktop.uptime);
  }
  FakeDesktop desktop;
  DrawingState state;
  PointList points;
  DrawSettings settings{"1", 0, "40", false};
  int settingsReads = 0;
  DrawingRun run;
};

PointList Line(int length) {
  PointList line;
  for (int x = 0; x < length; ++x) line.push_back({x, 0});
  return line;
}

TEST(DrawingRun, TwoPressesAfterEachOtherMakeTwoRunsFromTheirOwnCursor) {
  RunRig rig;
  rig.points = {{0, 0}};
  rig.desktop.cursor = {10, 10};
  rig.Press();
  rig.desktop.cursor = {300, 400};
  rig.Press();
  EXPECT_EQ(rig.desktop.input, (Lines{"move 10 10", "down", "up", "move 300 400", "down", "up"}));
  EXPECT_EQ(rig.settingsReads, 2);
  EXPECT_FALSE(rig.run.RunInProgress());
  EXPECT_FALSE(rig.run.LastRunStopped());
  EXPECT_EQ(rig.run.LastRunPointsDrawn(), 1);
}

TEST(DrawingRun, SecondPressStopsTheRunAfterItsPause) {
  RunRig rig;
  rig.points = Line(10);
  rig.desktop.onWait = [&](int wait) {
    if (wait == 2) rig.Press();
  };
  rig.Press();
  EXPECT_EQ(rig.desktop.log,
            kStartText + "1:(0,0)-\r\n你已停止作画\r\n\r\n结束作画,耗时0s\r\n共画点数 0/10");
  EXPECT_EQ(rig.desktop.waits, 2);
  EXPECT_EQ(rig.desktop.input.back(), "up");
  EXPECT_EQ(rig.settingsReads, 1);  // the stop press reads no settings
  EXPECT_EQ(rig.state.isDrawing, 0);
  EXPECT_TRUE(rig.run.LastRunStopped());
}

TEST(DrawingRun, PressAfterAStopWithinTheSamePauseStartsNoNestedRun) {
  RunRig rig;
  rig.points = Line(10);
  rig.desktop.onWait = [&](int wait) {
    if (wait == 2) {
      rig.Press();  // stop
      rig.Press();  // ignored: the stopped run has not unwound yet
    }
  };
  rig.Press();
  EXPECT_EQ(rig.desktop.waits, 2);
  EXPECT_EQ(rig.settingsReads, 1);
  EXPECT_EQ(rig.desktop.log,
            kStartText + "1:(0,0)-\r\n你已停止作画\r\n\r\n结束作画,耗时0s\r\n共画点数 0/10");
  EXPECT_FALSE(rig.run.RunInProgress());
  // Once the run has ended, a press starts a new one.
  rig.desktop.onWait = nullptr;
  rig.Press();
  EXPECT_EQ(rig.settingsReads, 2);
  EXPECT_EQ(rig.desktop.waits, 2 + 9);
}

TEST(DrawingRun, ClosingTheMainWindowEndsTheRunWithoutTouchingTheLog) {
  RunRig rig;
  rig.points = Line(10);
  rig.desktop.onWait = [&](int wait) {
    if (wait == 3) rig.run.OnMainWindowClosing();
  };
  rig.Press();
  // What was collected, the start text included (no write was due yet), is not shown any more.
  EXPECT_EQ(rig.desktop.log, "");
  EXPECT_EQ(rig.desktop.waits, 3);
  // Released at once, not after the pause, which may last minutes, and not again at the run's
  // end: a release without a press would reach the target window as a stray one.
  EXPECT_EQ(rig.desktop.input, (Lines{"move 0 0", "down", "move 1 0", "wait 1", "move 2 0",
                                      "wait 1", "move 3 0", "wait 1", "up"}));
  const std::size_t inputSoFar = rig.desktop.input.size();
  rig.Press();  // the program is closing: no new run
  EXPECT_EQ(rig.desktop.input.size(), inputSoFar);
  EXPECT_EQ(rig.settingsReads, 1);
}

TEST(DrawingRun, StopReleasesTheButtonAtOnceAndGivesTheOwnWindowsBack) {
  RunRig rig;
  rig.points = Line(10);
  std::vector<bool> throughAtWaits;
  rig.desktop.onWait = [&](int wait) {
    throughAtWaits.push_back(rig.desktop.inputThroughOwnWindows);
    if (wait != 2) return;
    rig.Press();
    // Inside the pause, before the run has seen the stop.
    EXPECT_EQ(rig.desktop.input.back(), "up");
    EXPECT_FALSE(rig.desktop.inputThroughOwnWindows);
  };
  rig.Press();
  EXPECT_EQ(throughAtWaits, (std::vector<bool>{true, true}));
  EXPECT_EQ(rig.desktop.input,
            (Lines{"move 0 0", "down", "move 1 0", "wait 1", "move 2 0", "wait 1", "up"}));
  EXPECT_EQ(rig.desktop.notHandedOver, Lines{});
  EXPECT_FALSE(rig.desktop.inputThroughOwnWindows);
}

TEST(DrawingRun, PressMadeDuringARunButHandledAfterItDoesNotStartAnother) {
  RunRig rig;
  rig.points = {{0, 0}, {5, 5}};  // single points: no pause, so no press is handled inside
  rig.desktop.uptime = 100;
  rig.Press();
  ASSERT_EQ(rig.settingsReads, 1);
  const std::size_t inputOfOneRun = rig.desktop.input.size();
  // Stamped before the run ended (101): meant as its stop.
  rig.run.OnHotkeyPress([&] { return rig.settings; }, 100);
  rig.run.OnHotkeyPress([&] { return rig.settings; }, 101);
  EXPECT_EQ(rig.desktop.input.size(), inputOfOneRun);
  rig.run.OnHotkeyPress([&] { return rig.settings; }, 102);
  EXPECT_EQ(rig.desktop.input.size(), 2 * inputOfOneRun);
}

TEST(DrawingRun, SettingsTextsAreReadAsWholeNumbers) {
  struct Case {
    const char* what;
    DrawSettings settings;
    const char* strokes;  // the log between the start text and the end texts
  };
  const Case cases[] = {
      {"connect 1: three single points",
       {"1", 0, "40", false},
       "1:(0,0)-1-(0,0)\r\n2:(2,0)-1-(2,0)\r\n3:(4,0)-1-(4,0)\r\n"},
      {"connect 2: one stroke", {"2", 0, "40", false}, "1:(0,0)-3-(4,0)\r\n"},
      {"connect 2 with straight lines", {"2xyz", 0, "40", true}, "1:(0,0)-2-(4,0)\r\n"},
      {"connect text without digits reads as 0",
       {"abc", -1, "40", false},
       "1:(0,0)-1-(0,0)\r\n2:(2,0)-1-(2,0)\r\n3:(4,0)-1-(4,0)\r\n"},
      {"倒序", {"1", 1, "40", false}, "1:(4,0)-1-(4,0)\r\n2:(2,0)-1-(2,0)\r\n3:(0,0)-1-(0,0)\r\n"},
      {"近+倒 with nearest offset 3 from the far corner falls back, then searches",
       {"1", 3, " 3", false},
       "1:(4,0)-1-(4,0)\r\n2:(2,0)-1-(2,0)\r\n3:(0,0)-1-(0,0)\r\n"},
      {"近+倒 with a negative nearest offset is 倒序",
       {"1", 3, "-3", false},
       "1:(4,0)-1-(4,0)\r\n2:(2,0)-1-(2,0)\r\n3:(0,0)-1-(0,0)\r\n"},
  };
  for (const Case& c : cases) {
    RunRig rig;
    rig.points = {{0, 0}, {2, 0}, {4, 0}};
    rig.settings = c.settings;
    rig.Press();
    const std::string log = rig.desktop.log;
    const std::size_t end = log.find("\r\n结束作画");
    ASSERT_NE(end, std::string::npos) << c.what;
    EXPECT_EQ(log.substr(kStartText.size(), end - kStartText.size()), c.strokes) << c.what;
  }
}

TEST(DrawingRun, AListLongerThanARunCanPlanIsRefusedWithAText) {
  RunRig rig;
  rig.points.resize(kMaxPlannedPoints + 1);
  rig.Press();
  EXPECT_EQ(rig.desktop.log, TooManyPointsText(kMaxPlannedPoints + 1));
  EXPECT_NE(rig.desktop.log.find(std::to_string(kMaxPlannedPoints)), std::string::npos);
  EXPECT_EQ(rig.desktop.input, Lines{});
  EXPECT_FALSE(rig.run.RunInProgress());
  rig.points.resize(3);  // a smaller size: drawn
  rig.Press();
  EXPECT_NE(rig.desktop.log.find("共画点数 3/3"), std::string::npos);
}

TEST(DrawingRun, FailingSettingsReaderEndsThePressCleanly) {
  RunRig rig;
  rig.points = Line(3);
  rig.run.OnHotkeyPress([]() -> DrawSettings { throw std::runtime_error("no controls"); }, 1);
  EXPECT_EQ(rig.state.isDrawing, 0);
  EXPECT_FALSE(rig.run.RunInProgress());
  EXPECT_EQ(rig.desktop.input, Lines{});  // nothing was pressed, so nothing is released
  rig.Press();
  EXPECT_EQ(rig.settingsReads, 1);
}

}  // namespace
}  // namespace quenlo
