// ScreenPacing against a fake screen whose target paints each inking input after a latency of
// its own, on a clock that advances only with the pacing's pauses and reads.
#include "drawing/screen_pacing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "drawing/mouse_driver.h"
#include "drawing/tests/fake_desktop.h"

namespace quenlo {
namespace {

constexpr ColourValue kPaper = 0xFFFFFF;
constexpr ColourValue kInk = 0x000000;

// A target that shows ink at a point `latency` microseconds after it was sent there (a latency
// below 0: never). Reading a pixel costs kReadCost on the clock.
class FakeScreenTarget : public FakeDesktop, public Screen {
 public:
  static constexpr std::int64_t kReadCost = 25;

  void Wait(std::int64_t microseconds) override {
    FakeDesktop::Wait(microseconds);
    clock += std::max<std::int64_t>(microseconds, 1);
    if (stopAt >= 0 && clock >= stopAt) keepGoing = 0;
  }
  bool Read(const ScreenRect& area, std::vector<ColourValue>& pixels) override {
    if (area.width != 1 || area.height != 1 || unreadable) return false;
    clock += kReadCost;
    ++reads;
    pixels.assign(1, ColourAt({area.x, area.y}));
    return true;
  }
  std::vector<ScreenRect> OwnWindowAreas() override { return {}; }
  std::int64_t NowMicroseconds() override { return clock; }

  // Sends an inking input to `at` the way the mouse driver does.
  std::int64_t Ink(ScreenPacing& pacing, ScreenPoint at, std::int64_t latency) {
    pacing.BeforeInk(at);
    if (latency >= 0) inkAt[{at.x, at.y}] = clock + latency;
    const std::int64_t start = clock;
    pacing.AfterInk();
    return clock - start;
  }

  ColourValue ColourAt(ScreenPoint p) const {
    const auto found = inkAt.find({p.x, p.y});
    return found != inkAt.end() && clock >= found->second ? kInk : kPaper;
  }

  std::int64_t clock = 1'000'000;
  std::int64_t stopAt = -1;
  std::int32_t keepGoing = 1;
  bool unreadable = false;
  int reads = 0;
  std::map<std::pair<std::int32_t, std::int32_t>, std::int64_t> inkAt;
};

TEST(ScreenPacingTest, WaitsUntilThePixelShowsThenGoesOn) {
  // A frame-bound target (16 ms) and a fast one (300 us): each input waits about its latency.
  for (const std::int64_t latency : {16'000, 300}) {
    FakeScreenTarget target;
    ScreenPacing pacing(target, target, target.keepGoing);
    for (int i = 0; i < 5; ++i) {
      const std::int64_t waited = target.Ink(pacing, {10 + i, 20}, latency);
      EXPECT_GE(waited, latency);
      EXPECT_LT(waited, latency + 2 * ScreenPacing::kPollMicroseconds);
    }
    EXPECT_EQ(pacing.Figures().confirmed, 5);
    EXPECT_EQ(pacing.Figures().timeouts, 0);
  }
}

TEST(ScreenPacingTest, ATargetThatShowsNothingCostsABoundedSlowdownUntilItShowsInkAgain) {
  FakeScreenTarget target;
  ScreenPacing pacing(target, target, target.keepGoing);
  std::vector<std::int64_t> waits;
  for (int i = 0; i < 6; ++i) waits.push_back(target.Ink(pacing, {i, 0}, -1));
  for (int i = 0; i < 6; ++i) {
    const std::int64_t bound = i < ScreenPacing::kTimeoutsBeforeFallback
                                   ? ScreenPacing::kBoundMicroseconds
                                   : ScreenPacing::kFallbackWait;
    EXPECT_GE(waits[i], bound) << i;
    EXPECT_LT(waits[i], bound + 2 * ScreenPacing::kPollMicroseconds) << i;
  }
  EXPECT_EQ(pacing.Figures().timeouts, 6);
  // A stall: the target shows ink again, late; the full bound is back for the next stall.
  EXPECT_LT(target.Ink(pacing, {50, 0}, 5'000), ScreenPacing::kFallbackWait);
  EXPECT_GE(target.Ink(pacing, {51, 0}, -1), ScreenPacing::kBoundMicroseconds);
}

// Where a read-back mends what a wait missed, a wait ends after a few times the target's pace.
TEST(ScreenPacingTest, ABoundByPaceEndsWaitsSoonerOnceThePaceIsKnown) {
  FakeScreenTarget target;
  ScreenPacing pacing(target, target, target.keepGoing, 40'000, true);
  // Before any wait showed ink: the given bound.
  EXPECT_GE(target.Ink(pacing, {0, 0}, -1), 40'000);
  target.Ink(pacing, {1, 0}, 2'000);
  // The 2 ms seen (and a poll), half as long again, times kPaceMultiple.
  const std::int64_t bound = ScreenPacing::kPaceMultiple * 3'000;
  const std::int64_t waited = target.Ink(pacing, {2, 0}, -1);
  EXPECT_GE(waited, bound);
  EXPECT_LT(waited, bound + ScreenPacing::kPaceMultiple * 3 * ScreenPacing::kPollMicroseconds);
}

TEST(ScreenPacingTest, WhereNothingNewCanBeSeenItWaitsTheLearnedPace) {
  FakeScreenTarget target;
  ScreenPacing pacing(target, target, target.keepGoing);
  // Before anything is known: one frame.
  target.unreadable = true;
  std::int64_t waited = target.Ink(pacing, {0, 0}, 0);
  EXPECT_GE(waited, ScreenPacing::kFrameMicroseconds);
  EXPECT_LT(waited, ScreenPacing::kFrameMicroseconds + 2 * ScreenPacing::kPollMicroseconds);
  target.unreadable = false;
  // The target shows ink after 2 ms, once after 9 ms: an inked pixel visited again waits the
  // longest of the recent waits and half as long again, and is not a timeout.
  std::int32_t x = 5;
  for (const std::int64_t latency : {2'000, 9'000, 2'000}) target.Ink(pacing, {x++, 5}, latency);
  target.inkAt[{7, 7}] = 0;  // inked long ago
  waited = target.Ink(pacing, {7, 7}, 0);
  EXPECT_GE(waited, 13'500);
  EXPECT_LT(waited, 13'500 + 2 * ScreenPacing::kPollMicroseconds);
  EXPECT_EQ(pacing.Figures().nothingNew, 2);
  EXPECT_EQ(pacing.Figures().timeouts, 0);
}

// A target that shows every input at once is read only now and then; when it becomes
// frame-bound, the next check sees it and every input is waited for again. A frame-bound
// target that shows some inputs at once, by chance, is never trusted.
TEST(ScreenPacingTest, ATargetThatShowsInputsAtOnceIsCheckedNowAndThen) {
  FakeScreenTarget target;
  ScreenPacing pacing(target, target, target.keepGoing, ScreenPacing::kBoundMicroseconds, false,
                      true);
  std::int32_t x = 0;
  for (int i = 0; i < 160; ++i) target.Ink(pacing, {x++, 0}, 0);
  EXPECT_EQ(pacing.Figures().trusted, 160 - 16 - 144 / ScreenPacing::kCheckEvery);
  EXPECT_LT(target.reads, 2 * 16 + 2 * 160 / ScreenPacing::kCheckEvery);
  // Frame-bound from now on: at most kCheckEvery - 1 inputs go unread before a check waits.
  int unwaited = 0;
  while (target.Ink(pacing, {x++, 0}, 16'000) < 16'000) ++unwaited;
  EXPECT_LT(unwaited, ScreenPacing::kCheckEvery);
  for (int i = 0; i < 40; ++i) {
    // Every third input is shown at once, the others a frame later.
    EXPECT_GE(target.Ink(pacing, {x++, 0}, i % 3 == 0 ? 0 : 16'000), i % 3 == 0 ? 0 : 16'000)
        << i;
  }
}

TEST(ScreenPacingTest, AStopEndsTheWaitAtTheNextPoll) {
  FakeScreenTarget target;
  ScreenPacing pacing(target, target, target.keepGoing);
  target.stopAt = target.clock + 1'000;
  const std::int64_t waited = target.Ink(pacing, {3, 3}, -1);
  EXPECT_LT(waited, 1'000 + 2 * ScreenPacing::kPollMicroseconds);
  EXPECT_EQ(pacing.Figures().timeouts, 0);
}

// The mouse driver paces the press and the moves with the button down, at their screen
// positions, but not the move to a stroke's start or the release.
TEST(ScreenPacingTest, TheMouseDriverPacesTheInputsThatInk) {
  FakeScreenTarget target;
  target.cursor = {100, 200};
  DrawingState state;
  MouseDriver driver(target, state, "F5", [] { return std::string("0"); }, [] { return 2u; });
  ScreenPacing pacing(target, target, state.isDrawing);
  driver.SetPacing(&pacing);
  driver.OnRunEvent(0, 0, 0);
  // The target paints wherever the cursor is 1 ms after each press or move with the button down.
  target.inkAt[{100 + 3, 200 + 4}] = target.clock + 1'000;
  driver.OnStrokeBegin(3, 4, 1);
  target.inkAt[{100 + 4, 200 + 4}] = target.clock + 1'000;
  driver.OnPoint(4, 4);
  driver.OnStrokeEnd(4, 4, 2);
  driver.OnRunEvent(1, 1, 2);
  EXPECT_EQ(pacing.Figures().waits, 2);
  EXPECT_EQ(pacing.Figures().confirmed, 2);
  EXPECT_EQ(pacing.Figures().nothingNew, 0);
}

}  // namespace
}  // namespace quenlo
