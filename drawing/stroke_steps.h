// The steps of the stroke planner and the stroke tracer, written once for any working copy.
//
// Both planner engines run these same templates; they differ only in their working copy:
//   LinearWorkingCopy - the list itself: linear scans and in-place removals (the reference);
//   PointIndex        - a spatial index that gives the same answers without scanning everything.
// A working copy names its records by handles (never 0; 0 means "none") and offers:
//   bool Empty(); Handle First(); Handle Last(); PixelPoint At(Handle); void Remove(Handle);
//   Handle ScanWindow(cx, cy, window, initialBest)   - the window scan (window_scan.h)
//   Handle FindStraightContinuation(previous, a, connectOffset) - a straight-run scan
// Every loop here is iterative: no call-stack depth grows with the number of points.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drawing/draw_callbacks.h"
#include "drawing/stroke_planner.h"
#include "drawing/window_scan.h"
#include "imaging/picture.h"

namespace quenlo {

// A read-only view of a list as a working copy; handles are positions counted from 1.
class LinearList {
 public:
  explicit LinearList(const PointList& points) : points_(points) {}
  bool Empty() const { return points_.empty(); }
  std::size_t First() const { return points_.empty() ? 0 : 1; }
  std::size_t Last() const { return points_.size(); }
  PixelPoint At(std::size_t position) const { return points_[position - 1]; }
  std::size_t ScanWindow(std::int32_t cx, std::int32_t cy, std::int32_t window,
                         std::int64_t initialBest) const {
    return quenlo::ScanWindow(points_, cx, cy, window, initialBest);
  }
  std::size_t FindStraightContinuation(PixelPoint previous, PixelPoint a,
                                       std::int32_t connectOffset) const {
    StraightRunScan scan(previous, a, connectOffset);
    for (std::size_t i = 0; i < points_.size(); ++i) scan.Offer(points_[i].x, points_[i].y, i + 1);
    return scan.Chosen();
  }

 private:
  const PointList& points_;
};

// The reference working copy: a list that loses records by closing the gap in place.
class LinearWorkingCopy : public LinearList {
 public:
  explicit LinearWorkingCopy(PointList& points) : LinearList(points), points_(points) {}
  void Remove(std::size_t position) {
    points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(position - 1));
  }

 private:
  PointList& points_;
};

// The reference working copy of a whole run: a private copy of the list.
class OwnedLinearCopy : private PointList, public LinearWorkingCopy {
 public:
  explicit OwnedLinearCopy(const PointList& list)
      : PointList(list), LinearWorkingCopy(static_cast<PointList&>(*this)) {}
};

// The start of a stroke for the two "nearest" orders; the copy must not be empty.
template <class Copy>
std::size_t FindStartPointIn(Copy&& copy, std::int32_t x0, std::int32_t y0, std::int32_t window,
                             bool preferLast) {
  const std::size_t fallback = preferLast ? copy.Last() : copy.First();
  if ((x0 == 0 && y0 == 0) || window <= 0) return fallback;
  const std::size_t found = copy.ScanWindow(x0, y0, window, 2 * std::int64_t{window});
  return found != 0 ? found : fallback;
}

// Follows the straight run that starts with the step current -> a (a already removed); leaves
// the run's last point in `current` and removes every point of the run from the copy.
template <class Copy>
void ExtendStraightRunIn(Copy& copy, PixelPoint& current, PixelPoint a,
                         std::int32_t connectOffset) {
  for (;;) {
    const std::size_t next = copy.FindStraightContinuation(current, a, connectOffset);
    current = a;
    if (next == 0) return;
    a = copy.At(next);
    copy.Remove(next);
  }
}

// Grows one stroke from `current`: 1 when no further point is near enough, 0 when OnPoint asked
// to stop.
template <class Copy>
std::int32_t TraceStrokeIn(Copy& copy, PixelPoint& current, std::int32_t connectOffset,
                           DrawCallbacks& callbacks, std::int32_t straightLines,
                           std::int32_t& pointCount) {
  for (;;) {
    const std::size_t found =
        copy.ScanWindow(current.x, current.y, connectOffset, 3 * std::int64_t{connectOffset});
    if (found == 0) return 1;
    const PixelPoint a = copy.At(found);
    copy.Remove(found);
    if (straightLines != 0) {
      ExtendStraightRunIn(copy, current, a, connectOffset);
    } else {
      current = a;
    }
    ++pointCount;
    if (callbacks.OnPoint(current.x, current.y) != 1) return 0;
  }
}

// The strokes of a run, drawn from a working copy until it is empty or OnPoint stops the run;
// the run's begin and end reports are the caller's. `strokes` and `pointSum` are kept up to date
// as the run goes on, so that a run cut short still reports what it drew.
struct RunTotals {
  std::int32_t strokes = 0;
  std::int32_t pointSum = 0;
};

template <class Copy>
void DrawStrokesFrom(Copy& copy, std::int32_t connectOffset, StrokeOrder order,
                     std::int32_t nearestOffset, std::int32_t straightLines,
                     DrawCallbacks& callbacks, RunTotals& totals) {
  constexpr std::int32_t kFarCorner = 99999;
  PixelPoint current =
      order == StrokeOrder::kNearestLast ? PixelPoint{kFarCorner, kFarCorner} : PixelPoint{0, 0};
  while (!copy.Empty()) {
    std::size_t start = 0;
    switch (order) {
      case StrokeOrder::kFirstRemaining:
        start = copy.First();
        break;
      case StrokeOrder::kLastRemaining:
        start = copy.Last();
        break;
      case StrokeOrder::kNearestFirst:
      case StrokeOrder::kNearestLast:
        start = FindStartPointIn(copy, current.x, current.y, nearestOffset,
                                 order == StrokeOrder::kNearestLast);
        break;
    }
    current = copy.At(start);
    copy.Remove(start);
    ++totals.strokes;
    callbacks.OnStrokeBegin(current.x, current.y, totals.strokes);
    std::int32_t pointCount = 1;
    if (TraceStrokeIn(copy, current, connectOffset, callbacks, straightLines, pointCount) == 0) {
      return;
    }
    callbacks.OnStrokeEnd(current.x, current.y, pointCount);
    totals.pointSum += pointCount;
  }
}

}  // namespace quenlo
