// RunFeedback: what the main window shows around drawing runs, beside the log box's texts. The
// decisions (the kept count, what the note does next, the progress's figures) are portable
// (app/run_feedback.h); this class gives them Windows' timers, clock, hotkey and caption.
//
// Before a run: the estimated drawing time at the current settings, as a note at the foot of
// the decorative picture. It is the plan's move count (the point list planned with the main
// window's drawing settings, on a thread of its own: MoveCountJob, abandoned when the picture
// changes or a run starts, so that the window never waits for a large plan; a list longer than
// a run can plan gets a note saying so instead) times the measured cost of one move at the current
// delay: the cost measured over the last run at that delay or, before any, over a short sample of
// pauses on a timer of its own (never the run's, whose pause must not be entered twice), each at
// most MoveCostMeter::kLongestSampledPause long and scaled to the delay. It is
// worked out at once when the picture changes (the note reads "计算中…" until the count is
// there), a moment after a drawing setting changes (not at every keystroke), and a change of
// the delay alone keeps the plan's count.
//
// During a run: "37% 剩余约42秒 - " before the main window's caption, four times a second, and
// Esc registered as a second hotkey that stops the run as the drawing hotkey does. Both end
// with the run: the caption comes back as it was, and Esc is released so that it works in
// other programs again. The run's moves and time then measure the cost of a move.
//
// The main window calls BeforeRun and AfterRun around the press that starts a run, hands on
// its WM_TIMER messages and tells PictureChanged and SettingChanged of changes. The window, the
// desktop, the state and the point list must outlive this object; its destructor stops its timers
// and releases Esc.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "app/caption_prefix_win.h"
#include "app/run_feedback.h"
#include "drawing/desktop_win.h"
#include "drawing/draw_estimate.h"
#include "drawing/drawing_run.h"
#include "drawing/mouse_driver.h"
#include "drawing/move_count_job.h"
#include "imaging/picture.h"

namespace quenlo {

class MainWindow;

class RunFeedback {
 public:
  // The identifier of Esc's hotkey, and of the window timers used here.
  static constexpr int kStopKeyId = 0x5153;
  static constexpr UINT_PTR kEstimateTimer = 0x5154;
  static constexpr UINT_PTR kProgressTimer = 0x5155;
  static constexpr UINT kEstimateDelayMs = 300;
  static constexpr UINT kProgressIntervalMs = 250;
  static constexpr UINT_PTR kCountTimer = 0x5156;  // polls the count job
  static constexpr UINT kCountPollMs = 50;

  RunFeedback(MainWindow& window, WindowsDesktop& desktop, const DrawingState& state,
              const PointList& points);
  ~RunFeedback();
  RunFeedback(const RunFeedback&) = delete;
  RunFeedback& operator=(const RunFeedback&) = delete;

  // A new estimate shortly: the picture changed (planned again), or a drawing setting (planned
  // again only when a setting of the plan differs from the last count's: not for the delay).
  void PictureChanged();
  void SettingChanged();
  // The main window's WM_TIMER; false for timers that are not ours.
  bool OnTimer(UINT_PTR id);
  void BeforeRun();
  void AfterRun();

 private:
  // The plan's settings as the main window's boxes hold them now.
  PlanSettings CurrentPlanSettings() const;
  // The run's total at its start (EstimateSchedule::CountForRun); a count job for other
  // settings is abandoned.
  MoveCount CountForRun();
  std::int32_t Delay() const;
  // The desktop's counts for RunProgress.
  RunCounts Counts() const;
  double CostPerMove(std::int32_t delay, bool mayMeasure);
  void ShowEstimate();
  void ShowProgress();

  MainWindow& window_;
  WindowsDesktop& desktop_;
  const DrawingState& state_;
  const PointList& points_;
  MoveCostMeter meter_;
  EstimateSchedule schedule_;
  RunProgress run_;
  int runsStarted_ = 0;
  CaptionPrefix progress_;
  bool stopKeyRegistered_ = false;
  MoveCountJob countJob_;
};

}  // namespace quenlo
