/*
 * Carries out the hotkey toggle. A press either stops the run in progress or, past its guards,
 * opens the own windows to input and sets up this run's pacing. It then runs fast strokes or the
 * planner and stamps when the run ended. Stop and OnMainWindowClosing clear the shared isDrawing
 * flag, which ends the run from inside its pause.
 */
#include "drawing/drawing_run.h"

#include <string>
#include <utility>

#include "base/whole_number.h"
#include "drawing/hotkey_presses.h"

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

void DrawingRun::OnHotkeyPress(const std::function<DrawSettings()>& readSettings,
                               std::uint32_t pressedAt) noexcept {
  // A nonzero flag means a run is drawing, so this is the stop press, handled nested inside that
  // run's pause.
  if (state_.isDrawing != 0) {
    driver_.ShowInLog("\r\n你已停止作画\r\n");
    Stop();
    return;
  }
  // A run still in progress while the flag is clear is a stopped run unwinding, so a second press
  // in the same pause starts nothing.
  if (runInProgress_ || closing_) return;
  // A press stamped no later than the last run's end was made during that run.
  if (anyRunEnded_ && StampedNoLaterThan(pressedAt, lastRunEndedAt_)) return;
  if (points_.size() > kMaxPlannedPoints) {
    driver_.ShowInLog(TooManyPointsText(points_.size()));
    return;
  }
  runInProgress_ = true;
  lastRunStopped_ = false;
  desktop_.LetInputThroughOwnWindows(true);
  // Each run gets a fresh pacing. Without a screen or paceOnScreen, pacing_ stays empty and the
  // driver gets nullptr.
  pacing_.reset();
  if (screen_ && paceOnScreen_) {
    pacing_.emplace(*screen_, desktop_, state_.isDrawing, ScreenPacing::kBoundMicroseconds, false,
                    handOverWaitsForPaint_);
  }
  driver_.SetPacing(pacing_ ? &*pacing_ : nullptr);
  // With an all-zero report, chords is 0, so LastRunPacing reads pacing_ for a planned run.
  lastFastStrokes_ = FastStrokesReport();
  try {
    const DrawSettings settings = readSettings ? readSettings() : DrawSettings();
    if (settings.fastStrokes && screen_) {
      FastStrokesOptions options;
      options.tolerance = settings.tolerance;
      options.handOverEachInput = !handOverWaitsForPaint_;
      lastFastStrokes_ = RunFastStrokes(points_, options, driver_, state_, desktop_, *screen_);
      driver_.ShowInLog("\r\n快速笔画 " + std::to_string(lastFastStrokes_.passes) + "遍 重画" +
                        std::to_string(lastFastStrokes_.chordsSentAgain) + "条 未完成" +
                        std::to_string(lastFastStrokes_.incomplete) + "条");
    } else {
      PlanStrokes(points_, ReadWholeNumberLeniently(settings.connectText), settings.orderIndex,
                  ReadWholeNumberLeniently(settings.nearestText), settings.straightLines ? 1 : 0,
                  driver_, engine_);
    }
  } catch (...) {
    // A settings reader that failed: end the run as a stop would, without totals; nothing may
    // leave the window layer's message handler.
    state_.isDrawing = 0;
    driver_.ReleaseButton();
  }
  desktop_.LetInputThroughOwnWindows(false);
  // A press queued during a run with no pause is stamped no later than this, so it is dropped.
  lastRunEndedAt_ = desktop_.UptimeMilliseconds();
  anyRunEnded_ = true;
  runInProgress_ = false;
}

std::string TooManyPointsText(std::size_t pointCount) {
  return "\r\n该图有" + std::to_string(pointCount) + "个黑点，超过了一次作画最多能规划的" +
         std::to_string(kMaxPlannedPoints) +
         "个，不能作画。\r\n图片保持不变：请在预览窗口的右键菜单“绘画尺寸…”中选小一些的尺寸。";
}

void DrawingRun::Stop() {
  // Only a run in progress is marked stopped, but the flag and the button are cleared either way.
  if (runInProgress_) lastRunStopped_ = true;
  state_.isDrawing = 0;
  driver_.ReleaseButton();
  desktop_.LetInputThroughOwnWindows(false);
}

void DrawingRun::OnMainWindowClosing() {
  closing_ = true;
  driver_.StopLogging();
  if (runInProgress_) Stop();
  state_.isDrawing = 0;
}

}  // namespace quenlo
