#include "drawing/mouse_driver.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/whole_number.h"

namespace quenlo {
namespace {

// The screen coordinate of a picture coordinate. The sum of two 32-bit values is exact; one
// beyond the 32-bit range (only for absurd picture points) is held at the range's end instead
// of overflowing.
std::int32_t ScreenCoordinate(std::int32_t origin, std::int32_t offset) {
  const std::int64_t sum = std::int64_t{origin} + offset;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string PointText(std::int32_t x, std::int32_t y) {
  return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

}  // namespace

MouseDriver::MouseDriver(Desktop& desktop, DrawingState& state, std::string hotkeyName,
                         std::function<std::string()> delayText,
                         std::function<std::size_t()> pointListSize)
    : desktop_(desktop),
      state_(state),
      hotkeyName_(std::move(hotkeyName)),
      delayText_(std::move(delayText)),
      pointListSize_(std::move(pointListSize)) {}

bool MouseDriver::LogDue() {
  return !unshownLog_.empty() && desktop_.UptimeMilliseconds() - logShownAt_ >= logGap_;
}

void MouseDriver::Log(const std::string& piece) {
  if (!logging_) return;
  unshownLog_ += piece;
  if (LogDue()) ShowLog();
}

void MouseDriver::ShowLog() {
  const std::uint32_t start = desktop_.UptimeMilliseconds();
  if (logging_ && !unshownLog_.empty()) {
    if (replaceOnShow_) {
      desktop_.ReplaceLog(unshownLog_);
    } else {
      desktop_.AppendLog(unshownLog_);
    }
    replaceOnShow_ = false;
  }
  unshownLog_.clear();
  logShownAt_ = desktop_.UptimeMilliseconds();
  // A text box may take milliseconds per write (under Wine it lays out its whole text again):
  // the next write waits long enough that writing costs at most 1/kLogCostShare of the run.
  logGap_ = std::max<std::uint32_t>(kLogInterval, (logShownAt_ - start) * kLogCostShare);
}

void MouseDriver::ShowInLog(const std::string& piece) {
  if (!logging_) return;
  unshownLog_ += piece;
  ShowLog();
}

ScreenPoint MouseDriver::OnScreen(std::int32_t x, std::int32_t y) const {
  return {ScreenCoordinate(state_.drawOrigin.x, x), ScreenCoordinate(state_.drawOrigin.y, y)};
}

void MouseDriver::MoveTo(std::int32_t x, std::int32_t y, bool inks) {
  const ScreenPoint at = OnScreen(x, y);
  if (inks && pacing_) pacing_->BeforeInk(at);
  desktop_.SetCursor(at.x, at.y);
  if (handOverEachInput_ || pacing_) desktop_.HandOver();
  if (inks && pacing_) pacing_->AfterInk();
}

void MouseDriver::Press(ScreenPoint at) {
  const bool paced = pacing_ != nullptr;
  if (paced) pacing_->BeforeInk(at);
  desktop_.LeftButtonDown();
  buttonDown_ = true;
  if (handOverEachInput_ || pacing_) desktop_.HandOver();
  if (paced) pacing_->AfterInk();
}

void MouseDriver::Release() {
  desktop_.LeftButtonUp();
  buttonDown_ = false;
  if (handOverEachInput_ || pacing_ || ++strokesNotHandedOver_ >= kStrokesPerHandOver) {
    desktop_.HandOver();
    strokesNotHandedOver_ = 0;
  }
}

void MouseDriver::SetHandOverEachInput(bool each) {
  handOverEachInput_ = each;
  // The strokes sent since the last hand-over are read before anything else is sent.
  if (each && strokesNotHandedOver_ > 0) {
    desktop_.HandOver();
    strokesNotHandedOver_ = 0;
  }
}

void MouseDriver::ReleaseButton() {
  if (buttonDown_) Release();
}

void MouseDriver::OnRunEvent(std::int32_t phase, std::int32_t strokes, std::int32_t points) {
  if (phase == 0) {
    state_.isDrawing = 1;
    state_.pointDelay = ReadWholeNumberLeniently(delayText_ ? delayText_() : std::string());
    state_.drawOrigin = desktop_.GetCursor();
    // The start text is collected as the first piece and replaces the log with the first write
    // (at most kLogInterval later): a write of its own would cost as much as a whole batch.
    unshownLog_.clear();
    if (logging_) {
      unshownLog_ = "开始作画\r\n\r\n按" + hotkeyName_ + "结束，请不要移动鼠标\r\n\r\n";
      replaceOnShow_ = true;
    }
    state_.runStartTicks = static_cast<std::int32_t>(desktop_.UptimeMilliseconds());
    logShownAt_ = static_cast<std::uint32_t>(state_.runStartTicks);
    logGap_ = kLogInterval;
  } else if (phase == 1) {
    state_.isDrawing = 0;
    pointsDrawn_ = points;
    // Wrapping 32-bit difference, as the uptime itself wraps after 49.7 days.
    const std::uint32_t elapsed =
        desktop_.UptimeMilliseconds() - static_cast<std::uint32_t>(state_.runStartTicks);
    state_.runStartTicks = static_cast<std::int32_t>(elapsed);
    const std::int32_t seconds = state_.runStartTicks / 1000;
    const std::size_t listSize = pointListSize_ ? pointListSize_() : 0;
    // Both end texts in one write with whatever is still collected.
    ShowInLog("\r\n结束作画,耗时" + std::to_string(seconds) + "s" + "\r\n共画点数 " +
              std::to_string(points) + "/" + std::to_string(listSize));
    ReleaseButton();
  }
}

void MouseDriver::OnStrokeBegin(std::int32_t x, std::int32_t y, std::int32_t strokeNumber) {
  Log(std::to_string(strokeNumber) + ":" + PointText(x, y) + "-");
  MoveTo(x, y, false);
  Press(OnScreen(x, y));
}

std::int32_t MouseDriver::OnPoint(std::int32_t x, std::int32_t y) {
  MoveTo(x, y, true);
  // The pieces collected so far are shown before a long pause, where the user looks at them.
  if (LogDue() || (!unshownLog_.empty() && state_.pointDelay > 1000 * std::int32_t{kLogInterval})) {
    ShowLog();
  }
  desktop_.Wait(std::int64_t{state_.pointDelay});
  return state_.isDrawing;
}

void MouseDriver::OnStrokeEnd(std::int32_t x, std::int32_t y, std::int32_t pointCount) {
  Log(std::to_string(pointCount) + "-" + PointText(x, y) + "\r\n");
  Release();
}

}  // namespace quenlo
