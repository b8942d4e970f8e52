// MoveCountJob: the plan's move count for the drawing-time estimate, worked out on a thread of
// its own, so that a large picture never holds up the window that asked for it.
//
// Start copies the point list (linear in its size, on the caller's thread) and counts the
// moves of that copy with CountMoves on the job's thread; the caller polls Done and takes the
// count with Take. Abandon asks the count to stop at its next point and waits for the thread,
// which then has at most the planner's index to finish building (linear in the list's size);
// a new Start, Abandon and the destructor all end the job before them. A count that ran out of
// memory is a count of nothing: CountMoves's planner ends such a plan early.
//
// The job is for one thread (the window's); only its own thread and that one touch it.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

#include "drawing/draw_estimate.h"
#include "imaging/picture.h"

namespace quenlo {

struct PlanSettings {
  std::int32_t connectOffset = 1;
  std::int32_t order = 2;
  std::int32_t nearestOffset = 40;
  std::int32_t straightLines = 1;
  bool operator==(const PlanSettings& other) const {
    return connectOffset == other.connectOffset && order == other.order &&
           nearestOffset == other.nearestOffset && straightLines == other.straightLines;
  }
};

class MoveCountJob {
 public:
  MoveCountJob() = default;
  ~MoveCountJob() { Abandon(); }
  MoveCountJob(const MoveCountJob&) = delete;
  MoveCountJob& operator=(const MoveCountJob&) = delete;

  void Start(const PointList& points, const PlanSettings& settings);
  // True from Start until Take or Abandon.
  bool Busy() const { return thread_.joinable(); }
  // True once the count is there to take.
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // The settings of the job started last.
  const PlanSettings& Settings() const { return settings_; }
  // The count, once Done; none before (the job goes on) and none twice.
  std::optional<MoveCount> Take();
  void Abandon();

 private:
  std::thread thread_;
  std::atomic<bool> abandoned_{false};
  std::atomic<bool> done_{false};
  PlanSettings settings_;
  MoveCount count_;
};

}  // namespace quenlo
