// DrawingRun: the drawing hotkey's toggle. A press starts a whole drawing run when none is in
// progress, and stops the run in progress otherwise.
//
// A starting press reads the settings (through `readSettings`, called only then), turns the
// offsets' texts into whole numbers, and plans the point list with the MouseDriver's callbacks;
// OnHotkeyPress returns when the run has ended. While the run is in progress the program's own
// windows let the input through to the windows beneath. The run's pauses let the program's
// other events run nested inside it, the hotkey's next press among them: that press appends
// the stop text, clears DrawingState::isDrawing, releases the left button at once when the run
// holds it down (a pause may last minutes) and gives the own windows back, and the run ends
// after its current pause without a second release.
//
// A press made while a run was in progress but handled only after it ended (a run whose
// strokes are single points has no pause to handle it in) was meant to stop that run: it does
// not start a new one. `pressedAt` is the press's time on the desktop's uptime clock; a press
// stamped at the run's end counts as made during it (StampedNoLaterThan).
//
// Two presses handled within one pause: the first stops the run, the second finds the flag
// cleared while the stopped run has not unwound yet. That second press is ignored: starting a
// run nested inside the stopped one would share its pause timer and keep the outer run from
// ever leaving its pause, and holding the press back until the outer run ends would start a
// drawing the user most likely did not ask for.
//
// A list longer than kMaxPlannedPoints is not drawn: the press appends TooManyPointsText to the
// log and starts nothing.
//
// OnMainWindowClosing() is for the window layer when the main window goes away, possibly in the
// middle of a run: the left button is released at once (when the run holds it down), the run
// stops after its current pause without touching the log again, and no later press starts a
// run.
//
// SetScreen() gives the runs a screen to read back (screen.h): with `paceOnScreen` each planned
// run is paced on the screen as well (screen_pacing.h, a fresh pacing per run, so that what one
// run learned of a target that stalled does not slow the next), and LastRunPacing() tells what
// the last run's pacing did. Fast strokes need the screen for their repairs; their run ends
// with one more log line, "快速笔画 P遍 重画M条 未完成K条" (passes, chords sent again, chords
// left incomplete), and LastFastStrokes() gives those figures. Without a screen a run hands
// over only, and fast strokes fall back to the planner.
//
// The run keeps references to the desktop, the state and the point list; all must outlive it.
// OnHotkeyPress never throws: a run that cannot get the memory for its plan still ends with its
// end texts (stroke_planner.h: the plain engine for a short list, else it ends at once), and
// one that fails otherwise ends with the flag cleared and the left button up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "drawing/desktop.h"
#include "drawing/fast_strokes.h"
#include "drawing/mouse_driver.h"
#include "drawing/screen.h"
#include "drawing/screen_pacing.h"
#include "drawing/stroke_planner.h"
#include "imaging/picture.h"

namespace quenlo {

// The drawing settings as the main window's controls hold them; the defaults are the controls'
// initial state.
struct DrawSettings {
  std::string connectText = "1";  // "连线偏移"
  // The selected item of the order list (a StrokeOrder's value), -1 when none.
  std::int32_t orderIndex = static_cast<std::int32_t>(StrokeOrder::kNearestFirst);
  std::string nearestText = "40";  // "就近偏移"
  bool straightLines = true;       // "直线优化"
  // Fast strokes (fast_strokes.h) in place of the planner, with a tolerance of 0 or 1 pixel for
  // the read-back; the planner without a screen.
  bool fastStrokes = false;
  std::int32_t tolerance = 0;
};

// What a press says instead of drawing a list longer than a run can plan (kMaxPlannedPoints),
// and what the window says when such a list is made: the picture stays, but it cannot be drawn
// at this size. UTF-8 with "\r\n" line breaks.
std::string TooManyPointsText(std::size_t pointCount);

class DrawingRun {
 public:
  DrawingRun(Desktop& desktop, DrawingState& state, const PointList& points, std::string hotkeyName,
             std::function<std::string()> delayText, PlannerEngine engine = PlannerEngine::kFast);
  DrawingRun(const DrawingRun&) = delete;
  DrawingRun& operator=(const DrawingRun&) = delete;

  void OnHotkeyPress(const std::function<DrawSettings()>& readSettings,
                     std::uint32_t pressedAt) noexcept;
  void OnMainWindowClosing();
  // True from a run's start until its planner call has returned (also while a stopped run
  // unwinds).
  bool RunInProgress() const { return runInProgress_; }
  // `handOverWaitsForPaint`: the desktop's hand-over already waits until the target has
  // painted and costs that much (Windows): a target that shows inputs at once is read only now
  // and then, and the first pass of fast strokes hands over sparsely.
  void SetScreen(Screen* screen, bool paceOnScreen, bool handOverWaitsForPaint = false) {
    screen_ = screen;
    paceOnScreen_ = paceOnScreen;
    handOverWaitsForPaint_ = handOverWaitsForPaint;
  }
  // The last run's fast strokes; all 0 when it was planned.
  const FastStrokesReport& LastFastStrokes() const { return lastFastStrokes_; }
  // Whether the last run was stopped (by a press or a close) rather than drawn to its end.
  bool LastRunStopped() const { return lastRunStopped_; }
  std::int32_t LastRunPointsDrawn() const { return driver_.PointsDrawn(); }
  // What the last run's pacing on the screen did (fast strokes: in their paced moves).
  PacingFigures LastRunPacing() const {
    if (lastFastStrokes_.chords > 0) return lastFastStrokes_.pacing;
    return pacing_ ? pacing_->Figures() : PacingFigures();
  }

 private:
  Desktop& desktop_;
  DrawingState& state_;
  const PointList& points_;
  MouseDriver driver_;
  PlannerEngine engine_;
  Screen* screen_ = nullptr;
  bool paceOnScreen_ = false;
  bool handOverWaitsForPaint_ = false;
  FastStrokesReport lastFastStrokes_;
  std::optional<ScreenPacing> pacing_;  // the current or last run's
  void Stop();

  bool runInProgress_ = false;
  bool closing_ = false;
  bool anyRunEnded_ = false;
  bool lastRunStopped_ = false;
  std::uint32_t lastRunEndedAt_ = 0;  // uptime when the last run's planner call returned
};

}  // namespace quenlo
