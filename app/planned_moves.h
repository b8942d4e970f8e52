// PlannedMoves: the plan's move count that the drawing-time estimate and a run's progress are
// worked out from, kept per picture and plan settings, for every platform's window.
//
// A count is made on a thread of its own (MoveCountJob): Request starts one for the settings
// unless one for them runs or is kept, and the window polls Collect until it is there. A new
// picture (Forget) drops the kept count and abandons the one running. A run's start takes
// ForRun: the kept count for its settings, else a count made at once for a list of at most
// kCountAtStartPoints points (a few milliseconds), else the list's size (no run makes more
// moves) while the count running is abandoned. For one thread (the window's); nothing throws
// but a count made at once, which may run out of memory (std::bad_alloc).
#pragma once

#include <cstddef>
#include <optional>

#include "drawing/draw_estimate.h"
#include "drawing/move_count_job.h"
#include "imaging/picture.h"

namespace quenlo {

class PlannedMoves {
 public:
  static constexpr std::size_t kCountAtStartPoints = 100000;

  // The count kept for `settings`, if any.
  std::optional<MoveCount> Kept(const PlanSettings& settings) const;
  // Starts counting `points` at `settings` unless a count for them is kept or running; true
  // when the count is not there yet (the estimate then says so).
  bool Request(const PointList& points, const PlanSettings& settings);
  // True once a count has finished and is kept (poll while Counting).
  bool Collect();
  bool Counting() const { return job_.Busy(); }
  void Forget();
  MoveCount ForRun(const PointList& points, const PlanSettings& settings);

 private:
  struct KeptCount {
    bool valid = false;
    PlanSettings settings;
    MoveCount count;
  } kept_;
  MoveCountJob job_;
};

}  // namespace quenlo
