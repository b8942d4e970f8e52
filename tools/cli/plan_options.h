// The drawing options of quenlo-cli's plan and draw commands: the main window's drawing
// settings, the planner engine and fast strokes.
//
//   [--connect N] [--order N] [--nearest N] [--straight 0|1] [--engine fast|reference]
//   [--fast-strokes] [--tolerance 0|1]
//
// The defaults are the main window's initial drawing settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/stroke_planner.h"

namespace quenlo::cli {

struct PlanOptions {
  std::int32_t connectOffset = 1;
  std::int32_t order = 2;
  std::int32_t nearestOffset = 40;
  std::int32_t straightLines = 1;
  PlannerEngine engine = PlannerEngine::kFast;
  bool fastStrokes = false;
  std::int32_t tolerance = 0;
};

// The plan options that take a value, for ParsePictureOptions' commandValueOptions.
extern const std::vector<std::string> kPlanValueOptions;

// Parses the options that ParsePictureOptions left over. Options that are not plan options go
// to `others` in order (those named in `otherValueOptions` together with their value); without
// `others` they are an error. False, with a message in `error`, for an unknown option, a
// missing value or a value out of range.
bool ParsePlanOptions(const std::vector<std::string>& rest,
                      const std::vector<std::string>& otherValueOptions, PlanOptions& options,
                      std::vector<std::string>* others, std::string& error);

}  // namespace quenlo::cli
