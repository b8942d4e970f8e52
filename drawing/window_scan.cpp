#include "drawing/window_scan.h"

#include <cmath>

#include "drawing/stroke_steps.h"

namespace quenlo {

bool StraightRunScan::OnLine(std::int64_t ox, std::int64_t oy) const {
  if (stepX_ == 0 && ox == 0) return true;
  if (stepY_ == 0 && oy == 0) return true;
  if (stepX_ == 0 || stepY_ == 0 || ox == 0 || oy == 0) return false;
  // The same slope on both axes, compared as quotients in double precision with a small
  // tolerance (steps and offsets are exact in a double).
  const double quotientX = static_cast<double>(ox) / static_cast<double>(stepX_);
  const double quotientY = static_cast<double>(oy) / static_cast<double>(stepY_);
  return std::fabs(quotientX - quotientY) <= 0.0000001;
}

void StraightRunScan::Offer(std::int32_t x, std::int32_t y, std::size_t handle) {
  const std::int64_t ox = std::int64_t{x} - ax_;
  const std::int64_t oy = std::int64_t{y} - ay_;
  const std::int64_t absX = ox < 0 ? -ox : ox;
  const std::int64_t absY = oy < 0 ? -oy : oy;
  if (absX > reach_ || absY > reach_) return;
  if (!OnLine(ox, oy)) return;
  const std::int64_t distance = absX + absY;
  if (distance < best_ || (distance == best_ && chosen_ != 0 && handle < chosen_)) {
    best_ = distance;
    chosen_ = handle;
  }
}

std::size_t ScanWindow(const PointList& list, std::int32_t cx, std::int32_t cy, std::int32_t window,
                       std::int64_t initialBest) {
  WindowScan scan(cx, cy, window, initialBest);
  for (std::size_t i = 0; i < list.size(); ++i) scan.Visit(list[i].x, list[i].y, i + 1);
  return scan.Chosen();
}

std::size_t FindStartPoint(const PointList& list, std::int32_t x0, std::int32_t y0,
                           std::int32_t window, bool preferLast) {
  return FindStartPointIn(LinearList(list), x0, y0, window, preferLast);
}

}  // namespace quenlo
