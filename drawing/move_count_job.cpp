#include "drawing/move_count_job.h"

#include <new>
#include <utility>

namespace quenlo {

void MoveCountJob::Start(const PointList& points, const PlanSettings& settings) {
  Abandon();
  settings_ = settings;
  abandoned_.store(false);
  done_.store(false);
  PointList copy(points);
  thread_ = std::thread([this, copy = std::move(copy)]() mutable {
    try {
      count_ = CountMoves(copy, settings_.connectOffset, settings_.order, settings_.nearestOffset,
                          settings_.straightLines, PlannerEngine::kFast, &abandoned_);
    } catch (const std::bad_alloc&) {
      count_ = MoveCount();  // CountMoves's own copies are the planner's to catch; this is ours
    }
    PointList().swap(copy);  // the memory goes back before the count is reported
    done_.store(true, std::memory_order_release);
  });
}

std::optional<MoveCount> MoveCountJob::Take() {
  if (!Done() || !thread_.joinable()) return std::nullopt;
  thread_.join();
  return count_;
}

void MoveCountJob::Abandon() {
  if (!thread_.joinable()) return;
  abandoned_.store(true);
  thread_.join();
  done_.store(false);
}

}  // namespace quenlo
