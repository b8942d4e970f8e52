// quenlo-cli plan: loads a picture as `process` does, then plans the drawing of its points with
// the stroke planner and prints the planner's reports, one line per callback, in order:
//   run 0 0 0 | begin X Y N | point X Y | end X Y COUNT | run 1 STROKES POINTS
// or, with --stats, only the totals and the planning time. The defaults are the main window's
// initial drawing settings. With --fast-strokes it prints the chords of fast strokes
// (fast_strokes.h) in the same form instead: per chord a begin, a point for a chord longer than
// a dot, and an end; --tolerance is the read-back's tolerance, which changes no chord.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "drawing/chord_cover.h"
#include "drawing/stroke_planner.h"
#include "tools/cli/commands.h"
#include "tools/cli/picture_options.h"
#include "tools/cli/plan_options.h"

namespace quenlo::cli {

const char kPlanUsage[] =
    "usage: quenlo-cli plan (PICTURE | --builtin) [picture options] [STEP ...]\n"
    "                       [--connect N] [--order N] [--nearest N] [--straight 0|1]\n"
    "                       [--engine fast|reference] [--fast-strokes] [--tolerance 0|1]\n"
    "                       [--stats]\n"
    "Prints the planned run, one line per report: \"run 0 0 0\", \"begin X Y N\", \"point X Y\",\n"
    "\"end X Y COUNT\", \"run 1 STROKES POINTS\"; with --stats the totals and the planning time.\n"
    "--fast-strokes prints the chords of fast strokes instead, one stroke each (with --stats\n"
    "also their count); --tolerance is the read-back's tolerance in pixels.\n"
    "Defaults: --connect 1 --order 2 --nearest 40 --straight 1 --engine fast --tolerance 0.\n";

namespace {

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

// Reports the chords as the first pass of fast strokes sends them: a stroke each.
void ReportChords(const std::vector<Chord>& chords, DrawCallbacks& callbacks) {
  callbacks.OnRunEvent(0, 0, 0);
  std::int32_t points = 0;
  std::int32_t strokeNumber = 0;
  for (const Chord& chord : chords) {
    callbacks.OnStrokeBegin(chord.from.x, chord.from.y, ++strokeNumber);
    const bool dot = chord.from == chord.to;
    if (!dot) callbacks.OnPoint(chord.to.x, chord.to.y);
    callbacks.OnStrokeEnd(chord.to.x, chord.to.y, dot ? 1 : 2);
    points += dot ? 1 : 2;
  }
  callbacks.OnRunEvent(1, strokeNumber, points);
}

}  // namespace

int RunPlanCommand(const std::vector<std::string>& args) {
  PictureOptions pictureOptions;
  std::vector<std::string> rest;
  std::string error;
  PlanOptions planOptions;
  std::vector<std::string> others;
  if (!ParsePictureOptions(args, kPlanValueOptions, pictureOptions, rest, error) ||
      !ParsePlanOptions(rest, {}, planOptions, &others, error)) {
    return UsageError(error, kPlanUsage);
  }
  bool statsOnly = false;
  for (const std::string& other : others) {
    if (other != "--stats") return UsageError("unknown option " + other, kPlanUsage);
    statsOnly = true;
  }
  PictureResult result;
  if (const int status = RunPictureOptions(pictureOptions, result, error); status != kExitDone) {
    std::fprintf(stderr, "quenlo-cli: %s\n", error.c_str());
    return status;
  }

  PrintingCallbacks callbacks(stdout, !statsOnly);
  const auto start = std::chrono::steady_clock::now();
  std::size_t chordCount = 0;
  if (planOptions.fastStrokes) {
    const std::vector<Chord> chords = CoverWithChords(result.points);
    chordCount = chords.size();
    ReportChords(chords, callbacks);
  } else {
    PlanStrokes(result.points, planOptions.connectOffset, planOptions.order,
                planOptions.nearestOffset, planOptions.straightLines, callbacks,
                planOptions.engine);
  }
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - start;
  if (statsOnly) {
    std::printf(
        "points in list %lld\nstrokes %d\npoints reported %d\npoint calls %lld\n"
        "planning ms %.3f\n",
        static_cast<long long>(result.points.size()), callbacks.strokes, callbacks.points,
        callbacks.pointCalls, elapsed.count());
    if (planOptions.fastStrokes) std::printf("chords %lld\n", static_cast<long long>(chordCount));
  }
  return std::fflush(stdout) == 0 ? kExitDone : kExitFailed;
}

}  // namespace quenlo::cli
