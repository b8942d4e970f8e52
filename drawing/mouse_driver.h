// MouseDriver: the drawing callbacks that turn a planned run into mouse input and a log.
//
// Picture point (x, y) is drawn at screen position DrawOrigin + (x, y), DrawOrigin being the
// cursor position at the run's begin. Each stroke is a move to its start and a left-button
// press, then per further point a move and a pause (Desktop::Wait with PointDelay, in
// microseconds), then a release; the run's end releases the button only when a stroke left it
// down (the run was stopped inside it), so the target never sees a release without a press. Every
// move, press and release is handed over to the window that takes it (Desktop::HandOver) before the
// next input or the pause follows, so that the target reads each position on its own. OnPoint
// returns DrawingState::isDrawing as it is after the pause, so a stop (the flag cleared from inside
// the pause) ends the run right after that point.
//
// The log (the main window's text box) gets: the start text, replacing everything (with the
// run's first write, at most kLogInterval after its begin);
// per stroke "N:(x,y)-" at its begin and "COUNT-(x,y)\r\n" at its end; at run end the elapsed
// whole seconds and "points drawn / size of the point list now". Texts are UTF-8 with "\r\n"
// line breaks. Writing to a text box is slow, so during a run the pieces are collected and
// shown together at most every kLogInterval milliseconds (longer when a write takes more than
// 1/kLogCostShare of that: writing then costs at most that share of the run), and always before
// a pause longer than kLogInterval and at the run's end: the final text is the same as if each
// piece had been written at once. ShowInLog() puts a piece behind those collected and shows
// them all now.
// SetHandOverEachInput(false) hands over only every kStrokesPerHandOver-th release (and every
// input while paced on the screen): for strokes that are each a press, a move and a release,
// which a target takes apart by their buttons however its moves are merged (fast_strokes.h);
// the hand-overs left keep the target from falling far behind. SetHandOverEachInput(true) hands
// over the strokes sent since the last hand-over at once.
// SetPacing() adds pacing on the screen (screen_pacing.h): every press and every move with the
// button down then also waits until the target shows its ink, after the hand-over and before
// the pause. nullptr (the default) hands over only. The driver does not own the pacing.
// StopLogging() (the main window is going away) silences the log for good; the mouse calls go
// on until the run has ended.
//
// The driver does not own the desktop or the state; both must outlive it. The state is shared
// with the hotkey handler (drawing_run.h), which clears isDrawing to stop a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "drawing/desktop.h"
#include "drawing/draw_callbacks.h"
#include "drawing/screen_pacing.h"

namespace quenlo {

struct DrawingState {
  std::int32_t isDrawing = 0;   // 1 from a run's begin to its end (or its stop)
  ScreenPoint drawOrigin;       // where picture point (0, 0) is drawn
  std::int32_t pointDelay = 0;  // pause after each point move, in microseconds
  // The uptime in milliseconds at run begin; at run end, the run's elapsed milliseconds.
  std::int32_t runStartTicks = 0;
};

class MouseDriver : public DrawCallbacks {
 public:
  // delayText gives the delay box's text (read at every run begin as a whole number);
  // pointListSize the number of records in the point list at the moment of the call.
  MouseDriver(Desktop& desktop, DrawingState& state, std::string hotkeyName,
              std::function<std::string()> delayText, std::function<std::size_t()> pointListSize);

  void OnRunEvent(std::int32_t phase, std::int32_t strokes, std::int32_t points) override;
  void OnStrokeBegin(std::int32_t x, std::int32_t y, std::int32_t strokeNumber) override;
  std::int32_t OnPoint(std::int32_t x, std::int32_t y) override;
  void OnStrokeEnd(std::int32_t x, std::int32_t y, std::int32_t pointCount) override;

  void ShowInLog(const std::string& piece);
  // Releases the left button and hands the release over, when the run's press holds it down;
  // else nothing (a stop between strokes finds it up).
  void ReleaseButton();
  void StopLogging() {
    logging_ = false;
    unshownLog_.clear();
  }
  bool Logging() const { return logging_; }
  void SetPacing(ScreenPacing* pacing) { pacing_ = pacing; }
  ScreenPacing* Pacing() const { return pacing_; }
  void SetHandOverEachInput(bool each);
  static constexpr int kStrokesPerHandOver = 8;
  // The points the last run reported drawn at its end.
  std::int32_t PointsDrawn() const { return pointsDrawn_; }

  // The longest time collected log pieces wait to be shown, in milliseconds.
  static constexpr std::uint32_t kLogInterval = 50;
  // Time between two writes, as a multiple of the last write's duration.
  static constexpr std::uint32_t kLogCostShare = 200;

 private:
  ScreenPoint OnScreen(std::int32_t x, std::int32_t y) const;
  void MoveTo(std::int32_t x, std::int32_t y, bool inks);
  void Press(ScreenPoint at);
  void Release();
  void Log(const std::string& piece);
  void ShowLog();
  bool LogDue();

  Desktop& desktop_;
  DrawingState& state_;
  std::string hotkeyName_;
  std::function<std::string()> delayText_;
  std::function<std::size_t()> pointListSize_;
  bool buttonDown_ = false;  // from a stroke's press to its release
  bool logging_ = true;
  ScreenPacing* pacing_ = nullptr;
  bool handOverEachInput_ = true;
  int strokesNotHandedOver_ = 0;
  std::int32_t pointsDrawn_ = 0;
  std::string unshownLog_;               // pieces collected since the log was last written
  bool replaceOnShow_ = false;           // the next write replaces the log (a run's first)
  std::uint32_t logShownAt_ = 0;         // uptime of that write
  std::uint32_t logGap_ = kLogInterval;  // the least time until the next write
};

}  // namespace quenlo
