#include "drawing/screen_pacing.h"

#include <algorithm>

namespace quenlo {
namespace {

// How many confirmed waits the learned pace looks back on: enough to see a frame-bound target's
// slow frames, few enough to follow a target that speeds up again.
constexpr std::size_t kRecentConfirmed = 16;

}  // namespace

ScreenPacing::ScreenPacing(Screen& screen, Desktop& desktop, const std::int32_t& keepGoing,
                           std::int64_t bound, bool boundByPace, bool trustShownAtOnce)
    : screen_(screen),
      desktop_(desktop),
      keepGoing_(keepGoing),
      bound_(bound),
      boundByPace_(boundByPace),
      trustShownAtOnce_(trustShownAtOnce) {}

void ScreenPacing::BeforeInk(ScreenPoint at) {
  at_ = at;
  trustedNow_ = trustShownAtOnce_ && shownAtOnceInARow_ >= kShownAtOnceToTrust &&
                ++sinceCheck_ % kCheckEvery != 0;
  if (trustedNow_) return;
  readable_ = screen_.ReadPixel(at, before_);
}

std::int64_t ScreenPacing::LearnedPace() const {
  // Before anything was confirmed nothing is known of the target: one frame is what a browser
  // needs to take a move on its own.
  if (recentConfirmed_.empty()) return kFrameMicroseconds;
  const std::int64_t longest =
      *std::max_element(recentConfirmed_.begin(), recentConfirmed_.end());
  return std::min(longest + longest / 2, bound_);
}

void ScreenPacing::PauseUntil(std::int64_t deadline) {
  for (;;) {
    const std::int64_t left = deadline - screen_.NowMicroseconds();
    if (left <= 0 || keepGoing_ == 0) return;
    desktop_.Poll(std::min(left, kPollMicroseconds));
  }
}

void ScreenPacing::AfterInk() {
  if (trustedNow_) {
    ++figures_.trusted;
    return;
  }
  const std::int64_t start = screen_.NowMicroseconds();
  // Nothing new to see: the pixel cannot be read, or it already has the ink the target puts
  // down. The target's learned pace keeps this input apart from the next one instead.
  if (!readable_ || (inkKnown_ && before_ == ink_)) {
    ++figures_.nothingNew;
    PauseUntil(start + LearnedPace());
    figures_.waitedMicroseconds += screen_.NowMicroseconds() - start;
    return;
  }
  ++figures_.waits;
  std::int64_t bound =
      timeoutsInARow_ >= kTimeoutsBeforeFallback ? std::min(kFallbackWait, bound_) : bound_;
  if (boundByPace_ && !recentConfirmed_.empty()) {
    bound = std::min(bound, std::max(kShortestBound, kPaceMultiple * LearnedPace()));
  }
  const std::int64_t deadline = start + bound;
  for (bool firstRead = true;; firstRead = false) {
    ColourValue now = before_;
    if (screen_.ReadPixel(at_, now) && now != before_) {
      const std::int64_t waited = screen_.NowMicroseconds() - start;
      shownAtOnceInARow_ = firstRead ? shownAtOnceInARow_ + 1 : 0;
      ++figures_.confirmed;
      figures_.waitedMicroseconds += waited;
      timeoutsInARow_ = 0;
      ink_ = now;
      inkKnown_ = true;
      recentConfirmed_.push_back(waited);
      if (recentConfirmed_.size() > kRecentConfirmed) recentConfirmed_.pop_front();
      return;
    }
    const std::int64_t left = deadline - screen_.NowMicroseconds();
    if (left <= 0 || keepGoing_ == 0) break;
    desktop_.Poll(std::min(left, kPollMicroseconds));
  }
  figures_.waitedMicroseconds += screen_.NowMicroseconds() - start;
  shownAtOnceInARow_ = 0;
  if (keepGoing_ != 0) {
    ++figures_.timeouts;
    ++timeoutsInARow_;
  }
}

}  // namespace quenlo
