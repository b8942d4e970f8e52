// The drawing time of a planned run, before and during the run.
//
// CountMoves plans the point list with the given settings through callbacks that only count:
// a stroke's start is one cursor move (no pause), every further point one move and one pause.
// MoveCostMeter keeps what one move cost, per delay value: measured over whole runs (the best
// figure) or, before any run at that delay, over a short sample of pauses plus what a move
// cost beyond its pause in the last run whose delay was also sampled (the cursor move and the
// log; nothing before the first such run). The texts are the
// ones the main window shows: the estimate before a run, the progress prefix of the caption
// during one. Durations are whole seconds, rounded up so that a short run never reads "0秒".
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "drawing/stroke_planner.h"
#include "imaging/picture.h"

namespace quenlo {

struct MoveCount {
  std::int64_t strokeStarts = 0;
  std::int64_t pointMoves = 0;
  std::int64_t Total() const { return strokeStarts + pointMoves; }
};

// `stop`, when given, ends the count at the next point once it is set (the count so far).
MoveCount CountMoves(const PointList& points, std::int32_t connectOffset, std::int32_t order,
                     std::int32_t nearestOffset, std::int32_t straightLines,
                     PlannerEngine engine = PlannerEngine::kFast,
                     const std::atomic<bool>* stop = nullptr);

class MoveCostMeter {
 public:
  // A whole run at `delay`: `moves` cursor moves in `milliseconds`. Runs of fewer than
  // kMinMovesMeasured moves say too little and are not kept.
  void RecordRun(std::int32_t delay, std::int64_t moves, std::int64_t milliseconds);
  // A sample of `pauses` pauses at `sampledDelay` that took `microseconds`, for the delay
  // `delay`: a long pause is not sampled at its own length (a window would wait for it), but
  // as one of SampledDelay(delay), and costs what that one cost beyond its length, plus
  // its own length.
  void RecordSample(std::int32_t delay, std::int32_t sampledDelay, std::int64_t pauses,
                    double microseconds);
  // The delay at which a pause of `delay` is sampled: itself up to kLongestSampledPause.
  static std::int32_t SampledDelay(std::int32_t delay);
  // Microseconds per move at `delay`; none before anything was recorded for it.
  std::optional<double> MicrosecondsPerMove(std::int32_t delay) const;

  static constexpr std::int64_t kMinMovesMeasured = 50;
  static constexpr std::int32_t kLongestSampledPause = 2000;  // microseconds

 private:
  std::map<std::int32_t, double> runs_;     // microseconds per move, by delay
  std::map<std::int32_t, double> samples_;  // microseconds per pause, by delay
  double overhead_ = 0;                     // microseconds a move costs beyond its pause
};

// Milliseconds for `moves` moves at `microsecondsPerMove` each.
std::int64_t EstimateMilliseconds(std::int64_t moves, double microsecondsPerMove);
// Milliseconds left in a run of `total` pauses (one after each point's move) of which `begun`
// have begun, the last of them `lastBeganMilliseconds` after the run's start and
// `sinceLastMilliseconds` ago. The pace is the time from the first pause to the last one
// begun per pause between them, or `fallbackMicrosecondsPerPause` while fewer than two have
// begun; the pauses not yet begun take that pace each, the one in progress what is left of
// it. At a steady pace the time left only goes down, also during a pause of half an hour:
// the time spent in a pause counts only once it has ended.
std::int64_t RemainingMilliseconds(std::int64_t begun, std::int64_t total,
                                   std::int64_t firstBeganMilliseconds,
                                   std::int64_t lastBeganMilliseconds,
                                   std::int64_t sinceLastMilliseconds,
                                   double fallbackMicrosecondsPerPause);

// "12秒", "1分05秒", "2小时03分" (UTF-8).
std::string DurationText(std::int64_t milliseconds);
// "预计用时 约1分05秒": the estimate shown before a run.
std::string EstimateText(std::int64_t milliseconds);
// The estimate's note for a list longer than a run can plan, and while the plan is counted.
std::string TooManyPointsNote();
std::string EstimatePendingNote();
// "37% 剩余约42秒 - ": put before the caption during a run; the share is rounded down and
// stays within 0..100.
std::string ProgressCaptionPrefix(std::int64_t done, std::int64_t total,
                                  std::int64_t remainingMilliseconds);

}  // namespace quenlo
