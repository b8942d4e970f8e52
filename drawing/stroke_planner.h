// The stroke planner: turns a point list into an ordered series of strokes.
//
// PlanStrokes works on a private copy of `list` (taken after the run's begin report, so changes
// to `list` made from inside a callback do not affect the run) and reports through `callbacks`:
// OnRunEvent(0, 0, 0); per stroke OnStrokeBegin(x, y, strokeNumber), the tracer's OnPoint calls
// (stroke_tracer.h) and OnStrokeEnd(x, y, pointCount) unless OnPoint stopped the run; finally
// OnRunEvent(1, strokes, pointSum), on every path. An empty list gives the two run events only.
//
// The start of each stroke follows `order`:
//   0 "顺序"  the first remaining record        1 "倒序"  the last remaining record
//   2 "近+顺" FindStartPoint, preferLast false   3 "近+倒" FindStartPoint, preferLast true,
//             from the current point                      the current point starting at
//                                                          (99999, 99999)
//   any other index (-1: nothing selected) as 0.
// connectOffset and straightLines go to the tracer; nearestOffset is FindStartPoint's window.
//
// Two engines give the identical callback sequence for every input:
//   kFast      - a spatial index (point_index.h); what the program uses;
//   kReference - linear scans and in-place removals, quadratic in the number of points; kept as
//                the test oracle and for comparison.
// No error paths; nothing throws except std::bad_alloc for lists that do not fit in memory.
#pragma once

#include <cstdint>

#include "drawing/draw_callbacks.h"
#include "imaging/picture.h"

namespace quenlo {

enum class PlannerEngine { kFast, kReference };

void PlanStrokes(const PointList& list, std::int32_t connectOffset, std::int32_t order,
                 std::int32_t nearestOffset, std::int32_t straightLines, DrawCallbacks& callbacks,
                 PlannerEngine engine = PlannerEngine::kFast);

}  // namespace quenlo
