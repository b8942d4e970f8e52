// The window scan: the nearest-point search shared by the stroke planner and the stroke tracer.
//
// A scan looks at the records of a list in list order. A record qualifies when it lies inside
// the square window around the centre (|dx| <= window and |dy| <= window); among qualifying
// records the one with the smallest dx + dy below `initialBest` wins, ties keeping the earlier
// record. After every qualifying record (chosen or not) the window narrows to the smallest
// non-zero one of its dx and dy. So the answer depends on the order of the list and is not
// always the nearest record: that is intended, and every engine must reproduce it exactly.
//
// All distances are formed in 64 bits, so no coordinate, window or initial best in the 32-bit
// range can overflow; for such values the integer comparison equals the double-precision test
// dx + dy - best < -0.0000001.
//
// Positions are counted from 1; 0 means "no record".
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "imaging/picture.h"

namespace quenlo {

// The per-record rule of one window scan. Feed it the qualifying candidates in list order;
// records outside the current window may be fed too (they are ignored). `handle` is whatever
// the caller uses to name a record (never 0).
class WindowScan {
 public:
  WindowScan(std::int32_t cx, std::int32_t cy, std::int32_t window, std::int64_t initialBest)
      : cx_(cx), cy_(cy), window_(window), best_(initialBest) {}

  void Visit(std::int32_t x, std::int32_t y, std::size_t handle) {
    const std::int64_t dx = Distance(x, cx_);
    const std::int64_t dy = Distance(y, cy_);
    if (dx > window_ || dy > window_) return;
    if (dx + dy < best_) {
      best_ = dx + dy;
      chosen_ = handle;
    }
    if (dx > 0 && dx < window_) window_ = dx;
    if (dy > 0 && dy < window_) window_ = dy;
  }

  // The current (narrowed) window; negative when no record can qualify.
  std::int64_t Window() const { return window_; }
  // True when no record met later can change the result (nothing beats a distance of 0).
  bool Settled() const { return chosen_ != 0 && best_ == 0; }
  std::size_t Chosen() const { return chosen_; }

  static std::int64_t Distance(std::int32_t a, std::int32_t b) {
    const std::int64_t d = std::int64_t{a} - b;
    return d < 0 ? -d : d;
  }

 private:
  std::int64_t cx_;
  std::int64_t cy_;
  std::int64_t window_;
  std::int64_t best_;
  std::size_t chosen_ = 0;
};

// The per-record rule of one straight-run scan: from the step previous -> a, which record within
// connectOffset of a (both axes; the window does not narrow) lies on the same line, on either
// side of a, closest to a by dx + dy (below 3 * connectOffset, ties to the earlier record).
// Records may be offered in any order: the result is the smallest (distance, handle), which is
// what a scan in list order gives when handles grow with list position.
class StraightRunScan {
 public:
  StraightRunScan(PixelPoint previous, PixelPoint a, std::int32_t connectOffset)
      : ax_(a.x),
        ay_(a.y),
        stepX_(std::int64_t{a.x} - previous.x),
        stepY_(std::int64_t{a.y} - previous.y),
        reach_(connectOffset),
        best_(3 * std::int64_t{connectOffset}) {}

  void Offer(std::int32_t x, std::int32_t y, std::size_t handle) {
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

  std::size_t Chosen() const { return chosen_; }

 private:
  bool OnLine(std::int64_t ox, std::int64_t oy) const {
    if (stepX_ == 0 && ox == 0) return true;
    if (stepY_ == 0 && oy == 0) return true;
    if (stepX_ == 0 || stepY_ == 0 || ox == 0 || oy == 0) return false;
    // The same slope on both axes, compared as quotients in double precision with a small
    // tolerance (steps and offsets are exact in a double).
    const double quotientX = static_cast<double>(ox) / static_cast<double>(stepX_);
    const double quotientY = static_cast<double>(oy) / static_cast<double>(stepY_);
    return std::fabs(quotientX - quotientY) <= 0.0000001;
  }

  std::int64_t ax_;
  std::int64_t ay_;
  std::int64_t stepX_;
  std::int64_t stepY_;
  std::int64_t reach_;
  std::int64_t best_;
  std::size_t chosen_ = 0;
};

// The window scan over a whole list, in list order. Returns the position of the chosen record,
// 0 when none qualifies.
std::size_t ScanWindow(const PointList& list, std::int32_t cx, std::int32_t cy, std::int32_t window,
                       std::int64_t initialBest);

// The start point of a stroke for the two "nearest" orders: ScanWindow around (x0, y0) with best
// starting at 2 * window; the fallback (the last position when preferLast, else position 1) when
// (x0, y0) is (0, 0), when window <= 0 or when the scan finds nothing. The list must not be
// empty.
std::size_t FindStartPoint(const PointList& list, std::int32_t x0, std::int32_t y0,
                           std::int32_t window, bool preferLast);

}  // namespace quenlo
