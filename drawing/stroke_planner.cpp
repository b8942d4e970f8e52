#include "drawing/stroke_planner.h"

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
  if (engine == PlannerEngine::kReference) {
    PlanStrokesIn<OwnedLinearCopy>(list, connectOffset, order, nearestOffset, straightLines,
                                   callbacks);
  } else {
    PlanStrokesIn<PointIndex>(list, connectOffset, order, nearestOffset, straightLines, callbacks);
  }
}

}  // namespace quenlo
