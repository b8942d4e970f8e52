/*
 * Runs a WindowScan over a PointList in list order and wraps the list for the generic start-point
 * search.
 */
#include "drawing/window_scan.h"

#include "drawing/stroke_steps.h"

namespace quenlo {

std::size_t ScanWindow(const PointList& list, std::int32_t cx, std::int32_t cy, std::int32_t window,
                       std::int64_t initialBest) {
  WindowScan scan(cx, cy, window, initialBest);
  // The handle is the 1-based position, so 0 stays free for "no record".
  for (std::size_t i = 0; i < list.size(); ++i) scan.Visit(list[i].x, list[i].y, i + 1);
  return scan.Chosen();
}

std::size_t FindStartPoint(const PointList& list, std::int32_t x0, std::int32_t y0,
                           std::int32_t window, bool preferLast) {
  return FindStartPointIn(LinearList(list), x0, y0, window, preferLast);
}

}  // namespace quenlo
