// ScreenPacing: waits after an input until the target shows it on the screen, so that no move is
// merged with the next one. Browsers hand a page at most one mouse move a frame, and GTK and Qt
// compress motion: a move sent before the last one has been painted is merged with it, and the
// target draws one long segment instead of the two the plan asked for. The rule is portable and
// tested with a fake screen; each platform gives only the Screen probe (screen.h).
//
// Use: BeforeInk(at) before an input that should put ink on the pixel `at` (a press there, or a
// move there with the button down), AfterInk() after the input has been sent and handed over.
// AfterInk returns once the pixel differs from what BeforeInk read, or when the bound has run
// out. Where there is nothing new to see (the pixel already has the colour that the target's ink
// turned pixels into so far, or it cannot be read), AfterInk waits the target's learned pace
// instead: half as long again as the longest of the recent confirmed waits (one frame before
// any), at most the bound. A frame-bound target takes its frames at a steady pace, so its
// confirmed waits are about a frame each; the margin covers a frame that comes a little late.
// A target that shows nothing at all (it paints elsewhere, or its brush lags behind the pointer)
// costs at most kFallbackWait per input once kTimeoutsBeforeFallback waits in a row have run
// out; the first confirmed wait after that brings the full bound back.
//
// With `trustShownAtOnce` (Windows, whose hand-over waits until the target has painted): a
// target that paints from its messages shows every input by the time the hand-over returns, so
// once kShownAtOnceToTrust inputs in a row were seen at the first read, only every
// kCheckEvery-th input is read and waited for (AfterInk returns at once for the others), and a
// check that is not seen at its first read ends the trust. A frame-bound target shows an input
// at once only when a frame happens to fall within the hand-over, never many times in a row.
//
// The pacing never stops a run: a stop (DrawingState::isDrawing cleared during a Desktop::Wait)
// makes AfterInk return at its next poll.
#pragma once

#include <cstdint>
#include <deque>

#include "drawing/desktop.h"
#include "drawing/screen.h"

namespace quenlo {

struct PacingFigures {
  std::int64_t waits = 0;          // AfterInk calls that waited for a pixel
  std::int64_t confirmed = 0;      // ... and saw it change
  std::int64_t timeouts = 0;       // ... and reached the bound instead
  std::int64_t nothingNew = 0;     // inputs with nothing new to see (a learned-pace wait)
  std::int64_t trusted = 0;        // inputs not read: the target shows inputs at once
  std::int64_t waitedMicroseconds = 0;
};

class ScreenPacing {
 public:
  // The longest wait for one input while the target shows what it is sent.
  // Long enough for a frame-bound target on a loaded machine to show a frame late: a move sent
  // after a wait that ran out may merge with the one still waiting.
  static constexpr std::int64_t kBoundMicroseconds = 500'000;
  // The wait per input once the target has shown nothing kTimeoutsBeforeFallback times in a row.
  static constexpr std::int64_t kFallbackWait = 20'000;
  static constexpr int kTimeoutsBeforeFallback = 3;
  // The shortest wait where there is nothing new to see, once the target's pace is known:
  // about one frame of a 60 Hz display.
  static constexpr std::int64_t kFrameMicroseconds = 17'000;
  // Time between two reads of the pixel.
  static constexpr std::int64_t kPollMicroseconds = 150;
  static constexpr int kShownAtOnceToTrust = 16;
  static constexpr int kCheckEvery = 16;

  // `keepGoing` is read at every poll; pacing ends a wait as soon as it is false. `bound` is the
  // longest wait for one input (kBoundMicroseconds when a move that ran out may spoil the
  // drawing; shorter where a read-back mends what a wait missed).
  // With `boundByPace` a wait ends after kPaceMultiple times the learned pace already (at least
  // kShortestBound, at most `bound`): for a target whose stalls cost a repair, not a spoilt
  // drawing.
  ScreenPacing(Screen& screen, Desktop& desktop, const std::int32_t& keepGoing,
               std::int64_t bound = kBoundMicroseconds, bool boundByPace = false,
               bool trustShownAtOnce = false);
  static constexpr std::int64_t kPaceMultiple = 4;
  static constexpr std::int64_t kShortestBound = 5'000;

  void BeforeInk(ScreenPoint at);
  // The colour the target's ink is known to have (from a read-back), before any wait showed it.
  void KnowInk(ColourValue ink) {
    ink_ = ink;
    inkKnown_ = true;
  }
  void AfterInk();
  const PacingFigures& Figures() const { return figures_; }

 private:
  std::int64_t LearnedPace() const;
  void PauseUntil(std::int64_t deadline);

  Screen& screen_;
  Desktop& desktop_;
  const std::int32_t& keepGoing_;
  const std::int64_t bound_;
  const bool boundByPace_;
  const bool trustShownAtOnce_;
  PacingFigures figures_;
  ScreenPoint at_;
  ColourValue before_ = 0;
  bool readable_ = false;
  ColourValue ink_ = 0;  // the colour the target's ink last turned a pixel into
  bool inkKnown_ = false;
  int timeoutsInARow_ = 0;
  int shownAtOnceInARow_ = 0;
  int sinceCheck_ = 0;
  bool trustedNow_ = false;  // this input is not read
  std::deque<std::int64_t> recentConfirmed_;  // microseconds, the latest last
};

}  // namespace quenlo
