#include "app/run_feedback.h"

#include "base/whole_number.h"

namespace quenlo {

PlanSettings PlanSettingsOf(const DrawSettings& settings) {
  return PlanSettings{ReadWholeNumberLeniently(settings.connectText), settings.orderIndex,
                      ReadWholeNumberLeniently(settings.nearestText),
                      settings.straightLines ? 1 : 0};
}

EstimateSchedule::Step EstimateSchedule::Next(std::size_t pointCount, const PlanSettings& settings,
                                              bool thinning) const {
  // A change made while the sample was pausing is not lost: asked again once it is over.
  if (sampling_) return Step::kAskAgain;
  if (running_) return Step::kKeepNote;
  // A thinning empties the point list before it rebuilds it: the estimate shown stays until
  // its end, which asks for a new one.
  if (thinning) return Step::kKeepNote;
  if (pointCount > kMaxPlannedPoints) return Step::kTooManyPoints;
  return KeptCount(settings) ? Step::kEstimate : Step::kCount;
}

std::optional<MoveCount> EstimateSchedule::KeptCount(const PlanSettings& settings) const {
  if (kept_ && kept_->settings == settings) return kept_->count;
  return std::nullopt;
}

MoveCount EstimateSchedule::CountForRun(const PointList& points, const PlanSettings& settings) {
  if (const auto kept = KeptCount(settings)) return *kept;
  if (points.size() <= kCountAtStartPoints) {
    const MoveCount count = CountMoves(points, settings.connectOffset, settings.order,
                                       settings.nearestOffset, settings.straightLines);
    Keep(settings, count);
    return count;
  }
  MoveCount bound;
  bound.pointMoves = static_cast<std::int64_t>(points.size());
  return bound;
}

void RunProgress::Start(const MoveCount& planned, double microsecondsPerMove,
                        std::int64_t cursorMoves, std::uint32_t startTicks) {
  totalMoves_ = planned.Total();
  totalPauses_ = planned.pointMoves;
  microsecondsPerMove_ = microsecondsPerMove;
  movesAtStart_ = cursorMoves;
  startTicks_ = startTicks;
}

std::int64_t RunProgress::Elapsed(std::uint32_t nowTicks) const {
  return static_cast<std::int64_t>(static_cast<std::uint32_t>(nowTicks - startTicks_));
}

std::string RunProgress::CaptionPrefix(const RunCounts& counts, std::uint32_t nowTicks) const {
  // Signed: a pause stamped before the run's start (none begun yet) reads as before it.
  const auto sinceStart = [this](std::uint32_t ticks) {
    return static_cast<std::int64_t>(static_cast<std::int32_t>(ticks - startTicks_));
  };
  const std::int64_t sinceLast =
      static_cast<std::int64_t>(static_cast<std::uint32_t>(nowTicks - counts.lastPauseBeganAt));
  const std::int64_t remaining =
      RemainingMilliseconds(counts.pausesBegun, totalPauses_, sinceStart(counts.firstPauseBeganAt),
                            sinceStart(counts.lastPauseBeganAt), sinceLast, microsecondsPerMove_);
  return ProgressCaptionPrefix(MovesDone(counts.cursorMoves), totalMoves_, remaining);
}

}  // namespace quenlo
