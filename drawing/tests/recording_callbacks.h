// Test helper: DrawCallbacks that record every report as one line of text ("begin 0 0 1"), and
// can stop the run at a chosen OnPoint call; RecordPlan records a whole planned run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/draw_callbacks.h"
#include "drawing/stroke_planner.h"
#include "imaging/picture.h"

namespace quenlo {

class RecordingCallbacks : public DrawCallbacks {
 public:
  // stopAtPoint: the OnPoint call (counted from 1) that returns 0; 0 never stops.
  explicit RecordingCallbacks(int stopAtPoint = 0) : stopAtPoint_(stopAtPoint) {}

  void OnRunEvent(std::int32_t phase, std::int32_t strokes, std::int32_t points) override {
    Add("run", phase, strokes, points);
  }
  void OnStrokeBegin(std::int32_t x, std::int32_t y, std::int32_t strokeNumber) override {
    Add("begin", x, y, strokeNumber);
  }
  std::int32_t OnPoint(std::int32_t x, std::int32_t y) override {
    lines.push_back("point " + std::to_string(x) + " " + std::to_string(y));
    return ++pointCalls == stopAtPoint_ ? 0 : 1;
  }
  void OnStrokeEnd(std::int32_t x, std::int32_t y, std::int32_t pointCount) override {
    Add("end", x, y, pointCount);
  }

  std::vector<std::string> lines;
  int pointCalls = 0;

 private:
  void Add(const char* what, std::int32_t a, std::int32_t b, std::int32_t c) {
    lines.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                    std::to_string(c));
  }
  int stopAtPoint_;
};

struct PlanSettings {
  std::int32_t connectOffset = 1;
  std::int32_t order = 0;
  std::int32_t nearestOffset = 40;
  std::int32_t straightLines = 0;
};

// The whole callback sequence of one run.
inline std::vector<std::string> RecordPlan(const PointList& list, const PlanSettings& settings,
                                           PlannerEngine engine, int stopAtPoint = 0) {
  RecordingCallbacks callbacks(stopAtPoint);
  PlanStrokes(list, settings.connectOffset, settings.order, settings.nearestOffset,
              settings.straightLines, callbacks, engine);
  return callbacks.lines;
}

}  // namespace quenlo
