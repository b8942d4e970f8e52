// DrawCallbacks: how the stroke planner reports a drawing run.
//
// A run is exactly: OnRunEvent(0, 0, 0); per stroke OnStrokeBegin(x, y, strokeNumber), zero or
// more OnPoint(x, y), OnStrokeEnd(x, y, pointCount); finally OnRunEvent(1, strokes, points).
// OnPoint returns 1 to go on; any other value stops the run, and the stroke in progress then
// gets no OnStrokeEnd. Implementations must not throw.
#pragma once

#include <cstdint>

namespace quenlo {

class DrawCallbacks {
 public:
  virtual ~DrawCallbacks() = default;
  virtual void OnRunEvent(std::int32_t phase, std::int32_t strokes, std::int32_t points) = 0;
  virtual void OnStrokeBegin(std::int32_t x, std::int32_t y, std::int32_t strokeNumber) = 0;
  virtual std::int32_t OnPoint(std::int32_t x, std::int32_t y) = 0;
  virtual void OnStrokeEnd(std::int32_t x, std::int32_t y, std::int32_t pointCount) = 0;
};

}  // namespace quenlo
