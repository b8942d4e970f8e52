// quenlo-cli plan: loads a picture as `process` does, then plans the drawing of its points with
// the stroke planner and prints the planner's reports, one line per callback, in order:
//   run 0 0 0 | begin X Y N | point X Y | end X Y COUNT | run 1 STROKES POINTS
// or, with --stats, only the totals and the planning time. The defaults are the main window's
// initial drawing settings.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "drawing/stroke_planner.h"
#include "tools/cli/commands.h"
#include "tools/cli/picture_options.h"

namespace quenlo::cli {

const char kPlanUsage[] =
    "usage: quenlo-cli plan (PICTURE | --builtin) [picture options] [STEP ...]\n"
    "                       [--connect N] [--order N] [--nearest N] [--straight 0|1]\n"
    "                       [--engine fast|reference] [--stats]\n"
    "Prints the planned run, one line per report: \"run 0 0 0\", \"begin X Y N\", \"point X Y\",\n"
    "\"end X Y COUNT\", \"run 1 STROKES POINTS\"; with --stats the totals and the planning time.\n"
    "Defaults: --connect 1 --order 2 --nearest 40 --straight 1 --engine fast.\n";

namespace {

struct PlanOptions {
  std::int32_t connectOffset = 1;
  std::int32_t order = 2;
  std::int32_t nearestOffset = 40;
  std::int32_t straightLines = 1;
  PlannerEngine engine = PlannerEngine::kFast;
  bool statsOnly = false;
};

const std::vector<std::string> kPlanValueOptions = {"--connect", "--order", "--nearest",
                                                    "--straight", "--engine"};

bool ApplyPlanOption(const std::string& name, const std::string& value, PlanOptions& options,
                     std::string& error) {
  if (name == "--engine") {
    if (value != "fast" && value != "reference") {
      error = "--engine takes fast or reference, not '" + value + "'";
      return false;
    }
    options.engine = value == "fast" ? PlannerEngine::kFast : PlannerEngine::kReference;
    return true;
  }
  std::int32_t number = 0;
  if (!ParseWholeNumberStrictly(value, number)) {
    error = name + " needs a whole number, not '" + value + "'";
    return false;
  }
  if (name == "--straight") {
    if (number != 0 && number != 1) {
      error = "--straight takes 0 or 1, not '" + value + "'";
      return false;
    }
    options.straightLines = number;
  } else if (name == "--connect") {
    options.connectOffset = number;
  } else if (name == "--order") {
    options.order = number;
  } else {
    options.nearestOffset = number;
  }
  return true;
}

// The options that ParsePictureOptions left over: ours with their values, or --stats.
bool ParsePlanOptions(const std::vector<std::string>& rest, PlanOptions& options,
                      std::string& error) {
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const std::string& arg = rest[i];
    if (arg == "--stats") {
      options.statsOnly = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    bool known = false;
    for (const std::string& option : kPlanValueOptions) known = known || option == name;
    if (!known) {
      error = "unknown option " + arg;
      return false;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < rest.size()) {
      value = rest[++i];
    } else {
      error = name + " needs a value";
      return false;
    }
    if (!ApplyPlanOption(name, value, options, error)) return false;
  }
  return true;
}

// Writes every report as a line (or only counts them).
class PrintingCallbacks : public DrawCallbacks {
 public:
  PrintingCallbacks(std::FILE* out, bool print) : out_(out), print_(print) {}
  void OnRunEvent(std::int32_t phase, std::int32_t strokes, std::int32_t points) override {
    if (phase == 1) {
      this->strokes = strokes;
      this->points = points;
    }
    if (print_) std::fprintf(out_, "run %d %d %d\n", phase, strokes, points);
  }
  void OnStrokeBegin(std::int32_t x, std::int32_t y, std::int32_t strokeNumber) override {
    if (print_) std::fprintf(out_, "begin %d %d %d\n", x, y, strokeNumber);
  }
  std::int32_t OnPoint(std::int32_t x, std::int32_t y) override {
    ++pointCalls;
    if (print_) std::fprintf(out_, "point %d %d\n", x, y);
    return 1;
  }
  void OnStrokeEnd(std::int32_t x, std::int32_t y, std::int32_t pointCount) override {
    if (print_) std::fprintf(out_, "end %d %d %d\n", x, y, pointCount);
  }

  std::int32_t strokes = 0;
  std::int32_t points = 0;
  long long pointCalls = 0;

 private:
  std::FILE* out_;
  bool print_;
};

}  // namespace

int RunPlanCommand(const std::vector<std::string>& args) {
  PictureOptions pictureOptions;
  std::vector<std::string> rest;
  std::string error;
  PlanOptions planOptions;
  if (!ParsePictureOptions(args, kPlanValueOptions, pictureOptions, rest, error) ||
      !ParsePlanOptions(rest, planOptions, error)) {
    return UsageError(error, kPlanUsage);
  }
  PictureResult result;
  if (const int status = RunPictureOptions(pictureOptions, result, error); status != kExitDone) {
    std::fprintf(stderr, "quenlo-cli: %s\n", error.c_str());
    return status;
  }

  PrintingCallbacks callbacks(stdout, !planOptions.statsOnly);
  const auto start = std::chrono::steady_clock::now();
  PlanStrokes(result.points, planOptions.connectOffset, planOptions.order,
              planOptions.nearestOffset, planOptions.straightLines, callbacks, planOptions.engine);
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - start;
  if (planOptions.statsOnly) {
    std::printf(
        "points in list %lld\nstrokes %d\npoints reported %d\npoint calls %lld\n"
        "planning ms %.3f\n",
        static_cast<long long>(result.points.size()), callbacks.strokes, callbacks.points,
        callbacks.pointCalls, elapsed.count());
  }
  return std::fflush(stdout) == 0 ? kExitDone : kExitFailed;
}

}  // namespace quenlo::cli
