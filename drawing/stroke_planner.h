// The stroke planner: turns a point list into an ordered series of strokes.
//
// PlanStrokes works on a private copy of `list` (taken after the run's begin report, so changes
// to `list` made from inside a callback do not affect the run) and reports through `callbacks`:
// OnRunEvent(0, 0, 0); per stroke OnStrokeBegin(x, y, strokeNumber), the tracer's OnPoint calls
// (stroke_tracer.h) and OnStrokeEnd(x, y, pointCount) unless OnPoint stopped the run; finally
// OnRunEvent(1, strokes, pointSum), on every path. An empty list gives the two run events only.
//
// The start of each stroke follows `order`, the index of a StrokeOrder (below); any other index
// (-1: nothing selected) counts as StrokeOrder::kFirstRemaining. connectOffset and
// straightLines go to the tracer; nearestOffset is FindStartPoint's window.
//
// Two engines give the identical callback sequence for every input:
//   kFast      - a spatial index (point_index.h); what the program uses;
//   kReference - linear scans and in-place removals, quadratic in the number of points; kept as
//                the test oracle and for comparison.
// Running out of memory never skips the end report: when the index does not fit, kFast plans
// a list of up to kPlainFallbackPoints with the plain working copy instead (same strokes,
// slower); a longer list, one whose plain copy does not fit either, or memory running out later
// in the run ends the run there as a stopped run does, reporting what it drew (the plain engine
// is quadratic: a long list would hold up the window for hours). Other exceptions of the
// callbacks pass through.
//
// kMaxPlannedPoints is the longest list that a run plans in the 32-bit program: its index takes
// at most kPlanBytesPerPoint a record at its peak (measured by out_of_memory_test.cpp over the
// layouts that cost the most), and kPlanAddressBytes of address space are left for it beside
// the largest picture (imaging/bitmap_surface.h keeps 2 GB for that, of the 4 GB that a 64-bit
// Windows gives the large-address-aware program; half of the rest is for the program, its
// libraries and the gaps between blocks). The window refuses to draw or estimate longer lists.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drawing/draw_callbacks.h"
#include "imaging/picture.h"

namespace quenlo {

enum class PlannerEngine { kFast, kReference };

constexpr std::size_t kPlainFallbackPoints = 20000;
constexpr std::size_t kPlanBytesPerPoint = 232;
constexpr std::size_t kPlanAddressBytes = std::size_t{1} << 30;
constexpr std::size_t kMaxPlannedPoints = kPlanAddressBytes / kPlanBytesPerPoint;

// How each stroke's start is chosen. The values are the positions of the items of the main
// window's order list, whose texts are given here.
enum class StrokeOrder : std::int32_t {
  kFirstRemaining = 0,  // "顺序": the first remaining record
  kLastRemaining = 1,   // "倒序": the last remaining record
  kNearestFirst = 2,    // "近+顺": FindStartPoint from the current point, preferLast false
  kNearestLast = 3,     // "近+倒": FindStartPoint with preferLast true, from a current point
                        //          that starts at (99999, 99999), the far corner
};

// The order at a list index; an index outside the list is kFirstRemaining.
StrokeOrder StrokeOrderAt(std::int32_t index);

void PlanStrokes(const PointList& list, std::int32_t connectOffset, std::int32_t order,
                 std::int32_t nearestOffset, std::int32_t straightLines, DrawCallbacks& callbacks,
                 PlannerEngine engine = PlannerEngine::kFast);

}  // namespace quenlo
