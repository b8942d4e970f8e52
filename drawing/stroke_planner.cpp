#include "drawing/stroke_planner.h"

#include "drawing/point_index.h"
#include "drawing/stroke_steps.h"

namespace quenlo {

void PlanStrokes(const PointList& list, std::int32_t connectOffset, std::int32_t order,
                 std::int32_t nearestOffset, std::int32_t straightLines, DrawCallbacks& callbacks,
                 PlannerEngine engine) {
  if (engine == PlannerEngine::kReference) {
    PlanStrokesIn<OwnedLinearCopy>(list, connectOffset, order, nearestOffset, straightLines,
                                   callbacks);
  } else {
    PlanStrokesIn<PointIndex>(list, connectOffset, order, nearestOffset, straightLines, callbacks);
  }
}

}  // namespace quenlo
