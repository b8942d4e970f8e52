// The stroke tracer: grows one stroke from its start point through neighbouring points.
//
// TraceStroke repeatedly takes, by the window scan (window_scan.h) with window connectOffset and
// best starting at 3 * connectOffset, the nearest remaining point around the current point out
// of the working copy and reports it through callbacks.OnPoint, until no point qualifies (returns
// 1) or OnPoint returns anything but 1 (returns 0). `current` ends on the last reported point;
// `pointCount` grows by 1 per reported point. With straightLines non-zero every found point
// starts a straight run (ExtendStraightRun) of which only the last point is reported; the points
// passed over are removed without being reported. A connectOffset of 0 or below finds nothing.
//
// These are the reference forms: they scan the whole list at every step and remove records by
// closing the gap (positions counted from 1). The production engine runs the same steps on a
// spatial index (stroke_planner.h).
#pragma once

#include <cstdint>

#include "drawing/draw_callbacks.h"
#include "imaging/picture.h"

namespace quenlo {

std::int32_t TraceStroke(PointList& workingCopy, PixelPoint& current, std::int32_t connectOffset,
                         DrawCallbacks& callbacks, std::int32_t straightLines,
                         std::int32_t& pointCount);

// From the current point P and the neighbour A just found (already removed), follows the points
// that continue the line P -> A within connectOffset of the run's head, on either side (a run
// may step back along the line), removing each; leaves the run's last point in `current`.
void ExtendStraightRun(PointList& workingCopy, PixelPoint& current, PixelPoint a,
                       std::int32_t connectOffset);

}  // namespace quenlo
