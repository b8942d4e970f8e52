// What the main window shows around drawing runs, without a window, a timer or a thread: the
// estimate's schedule (EstimateSchedule: the plan's move count kept between changes, and what
// the estimate note does next) and the caption's progress during a run (RunProgress).
//
// A view calls these from its own timers and count job (app/run_feedback_win.* on Windows).
// Times are a millisecond tick count that wraps around (GetTickCount's, every 49.7 days); the
// differences are taken so that a run across the wrap reads as any other. Nothing here fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "drawing/draw_estimate.h"
#include "drawing/drawing_run.h"
#include "drawing/move_count_job.h"
#include "imaging/picture.h"

namespace quenlo {

// The settings of the plan (not the delay) as the main window's controls hold them.
PlanSettings PlanSettingsOf(const DrawSettings& settings);

class EstimateSchedule {
 public:
  // A list this short is counted at a run's start, where it is (a few milliseconds).
  static constexpr std::size_t kCountAtStartPoints = 100000;

  enum class Step {
    kKeepNote,       // a run or a thinning is in progress: the note stays; their end asks again
    kAskAgain,       // a sample of pauses is in progress: ask again after a setting's wait
    kTooManyPoints,  // the list is longer than a run can plan: TooManyPointsNote
    kCount,          // no count for these settings: count them (EstimatePendingNote meanwhile)
    kEstimate,       // KeptCount(settings) has the count: EstimateText of count x cost
  };
  // What the estimate note does now for a list of `pointCount` points at `settings`.
  Step Next(std::size_t pointCount, const PlanSettings& settings, bool thinning) const;

  // The picture changed: the kept count is for another list.
  void PictureChanged() { kept_.reset(); }
  void Keep(const PlanSettings& settings, const MoveCount& count) { kept_ = {settings, count}; }
  // The count kept for `settings`; none when the picture or a plan setting changed since.
  std::optional<MoveCount> KeptCount(const PlanSettings& settings) const;
  // The run's total at its start: the kept count; else a count made now (and kept) for a list
  // of at most kCountAtStartPoints points; else the list's size in point moves, as a bound
  // (nothing is kept, and a count job for other settings is of no use any more).
  MoveCount CountForRun(const PointList& points, const PlanSettings& settings);

  void SetRunning(bool running) { running_ = running; }
  bool Running() const { return running_; }
  // While the cost of a move is sampled (its pauses let other events in).
  void SetSampling(bool sampling) { sampling_ = sampling; }

 private:
  struct Kept {
    PlanSettings settings;
    MoveCount count;
  };
  std::optional<Kept> kept_;
  bool running_ = false;
  bool sampling_ = false;
};

// The desktop's counts that a run's progress is read from (drawing/desktop_win.h).
struct RunCounts {
  std::int64_t cursorMoves = 0;
  std::int64_t pausesBegun = 0;  // since the run's start
  std::uint32_t firstPauseBeganAt = 0;
  std::uint32_t lastPauseBeganAt = 0;
};

class RunProgress {
 public:
  // A run of `planned` moves (a pause after each point move) starts at `startTicks`, the
  // desktop having made `cursorMoves` moves before it; until two pauses have begun, a pause
  // is taken to cost `microsecondsPerMove`.
  void Start(const MoveCount& planned, double microsecondsPerMove, std::int64_t cursorMoves,
             std::uint32_t startTicks);
  // The moves of this run among the desktop's `cursorMoves`.
  std::int64_t MovesDone(std::int64_t cursorMoves) const { return cursorMoves - movesAtStart_; }
  // Milliseconds since the run's start.
  std::int64_t Elapsed(std::uint32_t nowTicks) const;
  // "37% 剩余约42秒 - ": the share of the planned moves made and the time left, at `nowTicks`.
  // The time left runs from the pauses' starts, so that a pause of minutes in progress does
  // not look like a run that slows down.
  std::string CaptionPrefix(const RunCounts& counts, std::uint32_t nowTicks) const;

 private:
  std::int64_t totalMoves_ = 0;
  std::int64_t totalPauses_ = 0;
  double microsecondsPerMove_ = 0;
  std::int64_t movesAtStart_ = 0;
  std::uint32_t startTicks_ = 0;
};

}  // namespace quenlo
