/*
 * Keeps one finished move count tagged with its settings and drives a MoveCountJob for new counts.
 * Collect moves a finished job's result into that slot, and ForRun falls back to counting at once
 * or to the point count.
 */
#include "app/planned_moves.h"

namespace quenlo {

std::optional<MoveCount> PlannedMoves::Kept(const PlanSettings& settings) const {
  if (kept_.valid && kept_.settings == settings) return kept_.count;
  return std::nullopt;
}

bool PlannedMoves::Request(const PointList& points, const PlanSettings& settings) {
  if (Kept(settings)) return false;
  // A job already running for the same settings is left alone; one for other settings is replaced
  // by Start.
  if (!(job_.Busy() && job_.Settings() == settings)) job_.Start(points, settings);
  return true;
}

bool PlannedMoves::Collect() {
  if (!job_.Done()) return false;
  // The count is kept under the settings the job ran with, not those of the latest request.
  const PlanSettings settings = job_.Settings();
  const std::optional<MoveCount> count = job_.Take();
  if (!count) return false;
  kept_ = {true, settings, *count};
  return true;
}

void PlannedMoves::Forget() {
  kept_.valid = false;
  job_.Abandon();
}

MoveCount PlannedMoves::ForRun(const PointList& points, const PlanSettings& settings) {
  if (const auto kept = Kept(settings)) return *kept;
  // Whichever way the run gets its count, any count still running is dropped.
  job_.Abandon();
  if (points.size() <= kCountAtStartPoints) {
    const MoveCount count = CountMoves(points, settings.connectOffset, settings.order,
                                       settings.nearestOffset, settings.straightLines);
    kept_ = {true, settings, count};
    return count;
  }
  MoveCount bound;
  bound.pointMoves = static_cast<std::int64_t>(points.size());
  return bound;
}

}  // namespace quenlo
