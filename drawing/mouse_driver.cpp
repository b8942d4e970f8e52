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

void MouseDriver::Log(const std::string& piece) {
  if (logging_) desktop_.AppendLog(piece);
}

void MouseDriver::MoveTo(std::int32_t x, std::int32_t y) {
  desktop_.SetCursor(ScreenCoordinate(state_.drawOrigin.x, x),
                     ScreenCoordinate(state_.drawOrigin.y, y));
}

void MouseDriver::OnRunEvent(std::int32_t phase, std::int32_t strokes, std::int32_t points) {
  if (phase == 0) {
    state_.isDrawing = 1;
    state_.pointDelay = ReadWholeNumberLeniently(delayText_ ? delayText_() : std::string());
    state_.drawOrigin = desktop_.GetCursor();
    if (logging_) {
      desktop_.ReplaceLog("开始作画\r\n\r\n按" + hotkeyName_ + "结束，请不要移动鼠标\r\n\r\n");
    }
    state_.runStartTicks = static_cast<std::int32_t>(desktop_.UptimeMilliseconds());
  } else if (phase == 1) {
    state_.isDrawing = 0;
    // Wrapping 32-bit difference, as the uptime itself wraps after 49.7 days.
    const std::uint32_t elapsed =
        desktop_.UptimeMilliseconds() - static_cast<std::uint32_t>(state_.runStartTicks);
    state_.runStartTicks = static_cast<std::int32_t>(elapsed);
    const std::int32_t seconds = state_.runStartTicks / 1000;
    Log("\r\n结束作画,耗时" + std::to_string(seconds) + "s");
    const std::size_t listSize = pointListSize_ ? pointListSize_() : 0;
    Log("\r\n共画点数 " + std::to_string(points) + "/" + std::to_string(listSize));
    desktop_.LeftButtonUp();
  }
}

void MouseDriver::OnStrokeBegin(std::int32_t x, std::int32_t y, std::int32_t strokeNumber) {
  Log(std::to_string(strokeNumber) + ":" + PointText(x, y) + "-");
  MoveTo(x, y);
  desktop_.LeftButtonDown();
}

std::int32_t MouseDriver::OnPoint(std::int32_t x, std::int32_t y) {
  MoveTo(x, y);
  desktop_.Wait(std::int64_t{state_.pointDelay});
  return state_.isDrawing;
}

void MouseDriver::OnStrokeEnd(std::int32_t x, std::int32_t y, std::int32_t pointCount) {
  Log(std::to_string(pointCount) + "-" + PointText(x, y) + "\r\n");
  desktop_.LeftButtonUp();
}

}  // namespace quenlo
