#include "drawing/stroke_planner.h"

#include <memory>
#include <new>

#include "drawing/point_index.h"
#include "drawing/stroke_steps.h"

namespace quenlo {

StrokeOrder StrokeOrderAt(std::int32_t index) {
  switch (index) {
    case static_cast<std::int32_t>(StrokeOrder::kLastRemaining):
    case static_cast<std::int32_t>(StrokeOrder::kNearestFirst):
    case static_cast<std::int32_t>(StrokeOrder::kNearestLast):
      return static_cast<StrokeOrder>(index);
    default:
      return StrokeOrder::kFirstRemaining;
  }
}

void PlanStrokes(const PointList& list, std::int32_t connectOffset, std::int32_t orderIndex,
                 std::int32_t nearestOffset, std::int32_t straightLines, DrawCallbacks& callbacks,
                 PlannerEngine engine) {
  const StrokeOrder order = StrokeOrderAt(orderIndex);
  callbacks.OnRunEvent(0, 0, 0);
  RunTotals totals;
  try {
    std::unique_ptr<PointIndex> index;
    if (engine == PlannerEngine::kFast) {
      try {
        index = std::make_unique<PointIndex>(list);
      } catch (const std::bad_alloc&) {
        // The index needs up to kPlanBytesPerPoint a point, the plain copy 8: plan a short list
        // with the plain copy, slower but with the same strokes.
        if (list.size() > kPlainFallbackPoints) throw;
      }
    }
    if (index) {
      DrawStrokesFrom(*index, connectOffset, order, nearestOffset, straightLines, callbacks,
                      totals);
    } else {
      OwnedLinearCopy copy(list);
      DrawStrokesFrom(copy, connectOffset, order, nearestOffset, straightLines, callbacks, totals);
    }
  } catch (const std::bad_alloc&) {
    // Not even the plain copy fits: the run ends at once, as a stopped run does, with what it
    // drew (nothing) in its end report.
  }
  callbacks.OnRunEvent(1, totals.strokes, totals.pointSum);
}

}  // namespace quenlo
