#include "preview/preview_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace quenlo {
namespace {

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();

TEST(WheelNotchesTest, TruncatesTowardZero) {
  struct Case {
    std::int32_t delta, notches;
  } cases[] = {
      {120, 1},
      {240, 2},
      {-120, -1},
      {-240, -2},
      {119, 0},
      {-119, 0},
      {0, 0},
      {239, 1},
      {-239, -1},
      {30, 0},
      {kMaxInt, kMaxInt / 120},
  };
  for (const Case& c : cases) EXPECT_EQ(WheelNotches(c.delta), c.notches) << c.delta;
}

TEST(ZoomedSizeTest, TwentyPixelsPerStepOnBothSides) {
  struct Case {
    OuterSize before;
    std::int32_t steps;
    OuterSize after;
  } cases[] = {
      {{300, 200}, 1, {320, 220}},   // one notch away from the user
      {{300, 200}, 2, {340, 240}},   // a delta of 240 in one message
      {{300, 200}, -1, {280, 180}},  // one notch toward the user
      {{300, 200}, 0, {300, 200}},   // a partial notch
      {{10, 5}, -1, {-10, -15}},     // no lower bound: the window system decides
  };
  for (const Case& c : cases) {
    const OuterSize after = ZoomedSize(c.before, c.steps);
    EXPECT_EQ(after.width, c.after.width) << c.steps;
    EXPECT_EQ(after.height, c.after.height) << c.steps;
  }
}

TEST(ZoomedSizeTest, InThenOutGivesBackTheSize) {
  const OuterSize start{288, 288};
  EXPECT_EQ(ZoomedSize(ZoomedSize(start, 1), -1), start);
  EXPECT_EQ(ZoomedSize(ZoomedSize(start, 7), -7), start);
}

TEST(ZoomedSizeTest, ExtremeStepsStayInRange) {
  EXPECT_EQ(ZoomedSide(100, kMaxInt), kMaxInt);
  EXPECT_EQ(ZoomedSide(100, kMinInt), kMinInt);
  EXPECT_EQ(ZoomedSide(kMaxInt, 1), kMaxInt);
  EXPECT_EQ(ZoomedSide(kMinInt, -1), kMinInt);
}

TEST(PictureRectangleTest, ViewModes) {
  using M = PreviewViewMode;
  struct Case {
    const char* what;
    M mode;
    std::int32_t clientWidth, clientHeight, pictureWidth, pictureHeight;
    PictureRect expected;
  } cases[] = {
      {"top-left fits", M::kTopLeft, 300, 200, 100, 50, {0, 0, 100, 50}},
      {"top-left is cut, not shrunk", M::kTopLeft, 100, 100, 400, 300, {0, 0, 400, 300}},
      {"stretched follows the window", M::kStretched, 300, 200, 100, 100, {0, 0, 300, 200}},
      {"centred at own size", M::kCentred, 300, 200, 100, 50, {100, 75, 100, 50}},
      {"centred, odd margin rounds down", M::kCentred, 301, 201, 100, 50, {100, 75, 100, 50}},
      {"centred exact fit", M::kCentred, 100, 50, 100, 50, {0, 0, 100, 50}},
      {"too wide: width binds", M::kCentred, 200, 200, 400, 100, {0, 75, 200, 50}},
      {"too tall: height binds", M::kCentred, 200, 200, 100, 400, {75, 0, 50, 200}},
      {"wider only by a pixel", M::kCentred, 100, 300, 101, 50, {0, 125, 100, 49}},
      {"both too big, aspect kept", M::kCentred, 320, 240, 640, 480, {0, 0, 320, 240}},
      {"client of nothing", M::kCentred, 0, 0, 640, 480, {0, 0, 0, 0}},
      {"negative client", M::kCentred, -5, 10, 640, 480, {0, 5, 0, 0}},
      {"picture without pixels", M::kCentred, 300, 200, 0, 0, {0, 0, 0, 0}},
      {"huge picture", M::kCentred, 1000, 1000, 100000, 1000, {0, 495, 1000, 10}},
  };
  for (const Case& c : cases) {
    const PictureRect r =
        PictureRectangle(c.mode, c.clientWidth, c.clientHeight, c.pictureWidth, c.pictureHeight);
    EXPECT_EQ(r, c.expected) << c.what << ": got " << r.left << "," << r.top << " " << r.width
                             << "x" << r.height;
  }
}

TEST(SizeWithinTest, ShrinksToTheWorkAreaKeepingTheAspect) {
  struct Case {
    OuterSize wanted, available, expected;
  };
  const Case cases[] = {
      {{640, 480}, {1280, 984}, {640, 480}},     // fits: unchanged
      {{1280, 984}, {1280, 984}, {1280, 984}},   // exactly the work area
      {{1600, 1051}, {1280, 984}, {1280, 840}},  // too wide: 1051 x 1280 / 1600 = 840.8
      {{500, 3000}, {1280, 984}, {164, 984}},    // too tall: 500 x 984 / 3000 = 164
      {{20000, 2}, {1280, 984}, {1280, 1}},      // never shrunk to nothing
      {{0, 0}, {1280, 984}, {0, 0}},             // an empty canvas stays empty
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SizeWithin(c.wanted, c.available), c.expected)
        << c.wanted.width << " x " << c.wanted.height;
  }
}

TEST(StartWithinTest, MovesAWindowBackIntoTheArea) {
  struct Case {
    std::int32_t start, length, areaStart, areaLength, expected;
  };
  const Case cases[] = {
      {921, 300, 0, 1280, 921},  // inside: stays
      {921, 640, 0, 1280, 640},  // off the right edge: its right edge at the area's
      {-50, 300, 0, 1280, 0},    // off the left edge
      {100, 2000, 0, 1280, 0},   // longer than the area: at its start
      {5, 100, 30, 984, 30},     // an area that does not start at 0 (a task bar above)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartWithin(c.start, c.length, c.areaStart, c.areaLength), c.expected) << c.start;
  }
}

TEST(PreviewPlaceBesideTest, BesideTheMainWindowWhereThereIsRoomElseCoveringLeast) {
  const WindowRect screen{0, 0, 1280, 1024};
  const WindowRect centred{350, 340, 579, 345};  // the main window, centred
  struct Case {
    const char* name;
    WindowRect main;
    OuterSize wanted;
    WindowRect work;
    WindowRect expected;
  } cases[] = {
      {"right of it, level with its top", centred, {288, 288}, screen, {929, 340, 288, 288}},
      {"moved up to stay inside", {350, 900, 579, 100}, {300, 400}, screen, {929, 624, 300, 400}},
      {"left of it when the right is too narrow",
       {700, 340, 579, 345},
       {500, 300},
       screen,
       {200, 340, 500, 300}},
      {"below when neither side is wide enough", centred, {700, 300}, screen, {350, 685, 700, 300}},
      {"above when the main window sits low",
       {350, 600, 579, 345},
       {700, 500},
       screen,
       {350, 100, 700, 500}},
      // 1600 x 1200 fits nowhere beside it: shrunk into the roomiest side (above: 1280 x 340).
      {"shrunk into the roomiest side", centred, {1600, 1200}, screen, {350, 0, 453, 340}},
      // The main window fills the screen: the preview at its size, covering as little as it can.
      {"no room beside it", {0, 0, 1280, 1000}, {400, 300}, screen, {880, 724, 400, 300}},
      // A work area that does not start at 0 (a task bar on the left, a second monitor).
      {"an offset work area, sides too narrow",
       {1500, 100, 579, 345},
       {300, 200},
       {1280, 40, 1024, 728},
       {1500, 445, 300, 200}},
  };
  for (const Case& c : cases) {
    const WindowRect place = PreviewPlaceBeside(c.main, c.wanted, c.work);
    EXPECT_EQ(place, c.expected) << c.name << ": " << place.left << "," << place.top << " "
                                 << place.width << "x" << place.height;
  }
}

}  // namespace
}  // namespace quenlo
