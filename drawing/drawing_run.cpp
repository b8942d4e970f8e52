#include "drawing/drawing_run.h"

#include <utility>

#include "base/whole_number.h"

namespace quenlo {

DrawingRun::DrawingRun(Desktop& desktop, DrawingState& state, const PointList& points,
                       std::string hotkeyName, std::function<std::string()> delayText,
                       PlannerEngine engine)
    : desktop_(desktop),
      state_(state),
      points_(points),
      driver_(desktop, state, std::move(hotkeyName), std::move(delayText),
              [this] { return points_.size(); }),
      engine_(engine) {}

void DrawingRun::OnHotkeyPress(const std::function<DrawSettings()>& readSettings) noexcept {
  if (state_.isDrawing != 0) {
    if (driver_.Logging()) desktop_.AppendLog("\r\n你已停止作画\r\n");
    state_.isDrawing = 0;
    return;
  }
  if (runInProgress_ || closing_) return;
  runInProgress_ = true;
  try {
    const DrawSettings settings = readSettings ? readSettings() : DrawSettings();
    PlanStrokes(points_, ReadWholeNumberLeniently(settings.connectText), settings.orderIndex,
                ReadWholeNumberLeniently(settings.nearestText), settings.straightLines ? 1 : 0, driver_,
                engine_);
  } catch (...) {
    // Out of memory for the working copy (or a settings reader that failed): end the run as a
    // stop would, without totals; nothing may leave the window layer's message handler.
    state_.isDrawing = 0;
    desktop_.LeftButtonUp();
  }
  runInProgress_ = false;
}

void DrawingRun::OnMainWindowClosing() {
  closing_ = true;
  driver_.StopLogging();
  state_.isDrawing = 0;
}

}  // namespace quenlo
