#include "drawing/stroke_tracer.h"

#include "drawing/stroke_steps.h"

namespace quenlo {

std::int32_t TraceStroke(PointList& workingCopy, PixelPoint& current, std::int32_t connectOffset,
                         DrawCallbacks& callbacks, std::int32_t straightLines,
                         std::int32_t& pointCount) {
  LinearWorkingCopy copy(workingCopy);
  return TraceStrokeIn(copy, current, connectOffset, callbacks, straightLines, pointCount);
}

void ExtendStraightRun(PointList& workingCopy, PixelPoint& current, PixelPoint a,
                       std::int32_t connectOffset) {
  LinearWorkingCopy copy(workingCopy);
  ExtendStraightRunIn(copy, current, a, connectOffset);
}

}  // namespace quenlo
