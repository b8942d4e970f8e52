/*
 * Checks PlanStrokes by the callback lines it produces. Worked examples give exact expected
 * sequences, pairs of settings must give identical runs, and the fast engine is compared with the
 * reference over seeded random lists, huge and negative offsets, and stops. Every comparison goes
 * through ExpectSameRun, so a mismatch names the list, the settings and the first line that
 * differs. The last test traces one 300 000-point stroke.
 */
#include "drawing/stroke_planner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "drawing/tests/random_lists.h"
#include "drawing/tests/recording_callbacks.h"

namespace quenlo {
namespace {

using Lines = std::vector<std::string>;
constexpr PlannerEngine kEngines[] = {PlannerEngine::kReference, PlannerEngine::kFast};

// Reports the first difference between two runs instead of two long listings.
void ExpectSameRun(const Lines& expected, const Lines& actual, const std::string& what) {
  // Only the common prefix is compared line by line. If one run is a prefix of the other, the loop
  // finds no difference and the size check below fails instead.
  for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
    if (expected[i] != actual[i]) {
      ADD_FAILURE() << what << ": line " << i << " is \"" << actual[i] << "\", expected \""
                    << expected[i] << "\"";
      return;
    }
  }
  EXPECT_EQ(expected.size(), actual.size()) << what;
}

// Three runs of three neighbours with gaps of eight pixels, so with connect offset 1 each run is
// its own stroke.
const PointList kThreeSegments = {{0, 0},  {1, 0},  {2, 0},  {10, 0}, {11, 0},
                                  {12, 0}, {20, 0}, {21, 0}, {22, 0}};

TEST(PlanStrokes, WorkedExamples) {
  // Settings are {connectOffset, order, nearestOffset, straightLines}; stopAtPoint is the OnPoint
  // call that returns 0, or 0 for none.
  struct Case {
    const char* what;
    PointList list;
    PlanSettings settings;
    int stopAtPoint;
    Lines expected;
  };
  // Every run opens with "run 0 0 0" and closes with "run 1" plus counts. In the order-2 case,
  // (60, 58) follows (51, 50) before (0, 5) because it lies within 40 of the stroke's end. After a
  // stroke ending at (0, 0), the next start is the first remaining record (30, 30), not the nearer
  // (9, 9). The fifth OnPoint, "point 21 0", stops the run: no "end" line follows, only the
  // closing run line.
  const Case cases[] = {
      {"empty list", {}, {1, 2, 40, 1}, 0, {"run 0 0 0", "run 1 0 0"}},
      {"倒序 on isolated points: last record first",
       {{0, 0}, {10, 0}, {20, 0}},
       {1, 1, 40, 0},
       0,
       {"run 0 0 0", "begin 20 0 1", "end 20 0 1", "begin 10 0 2", "end 10 0 1", "begin 0 0 3",
        "end 0 0 1", "run 1 3 3"}},
      {"近+顺 starts at the first record, then searches near the stroke's end",
       {{50, 50}, {0, 5}, {51, 50}, {60, 58}},
       {1, 2, 40, 0},
       0,
       {"run 0 0 0", "begin 50 50 1", "point 51 50", "end 51 50 2", "begin 60 58 2", "end 60 58 1",
        "begin 0 5 3", "end 0 5 1", "run 1 3 4"}},
      {"近+倒 starts at the last record",
       {{1, 1}, {5, 5}},
       {1, 3, 40, 0},
       0,
       {"run 0 0 0", "begin 5 5 1", "end 5 5 1", "begin 1 1 2", "end 1 1 1", "run 1 2 2"}},
      {"近+倒 starts near (99999, 99999) when a record lies within the offset",
       {{99990, 99990}, {5, 5}, {1, 1}},
       {1, 3, 40, 0},
       0,
       {"run 0 0 0", "begin 99990 99990 1", "end 99990 99990 1", "begin 1 1 2", "end 1 1 1",
        "begin 5 5 3", "end 5 5 1", "run 1 3 3"}},
      {"a stroke ending at (0, 0) makes the next start fall back to the first record",
       {{2, 0}, {1, 0}, {0, 0}, {30, 30}, {9, 9}},
       {1, 2, 40, 0},
       0,
       {"run 0 0 0", "begin 2 0 1", "point 1 0", "point 0 0", "end 0 0 3", "begin 30 30 2",
        "end 30 30 1", "begin 9 9 3", "end 9 9 1", "run 1 3 5"}},
      {"a stop in the third stroke",
       kThreeSegments,
       {1, 0, 40, 0},
       5,
       {"run 0 0 0", "begin 0 0 1", "point 1 0", "point 2 0", "end 2 0 3", "begin 10 0 2",
        "point 11 0", "point 12 0", "end 12 0 3", "begin 20 0 3", "point 21 0", "run 1 3 6"}},
  };
  for (const Case& c : cases) {
    // Both engines must produce exactly the listed lines.
    for (PlannerEngine engine : kEngines) {
      ExpectSameRun(c.expected, RecordPlan(c.list, c.settings, engine, c.stopAtPoint), c.what);
    }
  }
}

// Settings that must draw exactly as another setting does.
TEST(PlanStrokes, EquivalentSettings) {
  const PointList list = {{5, 5}, {6, 5}, {40, 2}, {0, 0}, {3, 30}, {3, 31}, {70, 70}, {4, 4}};
  struct Case {
    const char* what;
    PlanSettings settings;
    PlanSettings sameAs;
  };
  const Case cases[] = {
      {"order -1 (nothing selected) is 顺序", {1, -1, 40, 0}, {1, 0, 40, 0}},
      {"any other index is 顺序", {1, 9, 40, 1}, {1, 0, 40, 1}},
      {"近+顺 with nearest offset 0 is 顺序", {1, 2, 0, 0}, {1, 0, 0, 0}},
      {"近+倒 with a negative nearest offset is 倒序", {1, 3, -5, 0}, {1, 1, -5, 0}},
  };
  for (const Case& c : cases) {
    for (PlannerEngine engine : kEngines) {
      ExpectSameRun(RecordPlan(list, c.sameAs, engine), RecordPlan(list, c.settings, engine),
                    c.what);
    }
  }
}

// The production engine against the reference: whole callback sequences on lists of many
// shapes, for every order, offsets around their interesting values, and stops.
TEST(PlanStrokes, FastEngineMatchesTheReference) {
  // Orders -1 and 4 fall outside the named orders and, as EquivalentSettings shows, must act as
  // order 0.
  const std::int32_t kOrders[] = {-1, 0, 1, 2, 3, 4};
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    // A generator per seed draws connect offsets from -1 to 3, nearest offsets from -1 to 60 and,
    // one time in four, a stop at OnPoint call 1 to 40. Seeding from seed * 7919 makes every
    // failure repeatable, and the label records each drawn value.
    std::mt19937 random(seed * 7919);
    for (const NamedList& list : RandomLists(seed)) {
      for (std::int32_t order : kOrders) {
        for (std::int32_t straight = 0; straight <= 1; ++straight) {
          const PlanSettings settings{
              std::uniform_int_distribution<std::int32_t>(-1, 3)(random), order,
              std::uniform_int_distribution<std::int32_t>(-1, 60)(random), straight};
          const int stopAt = std::uniform_int_distribution<int>(0, 3)(random) == 0
                                 ? std::uniform_int_distribution<int>(1, 40)(random)
                                 : 0;
          const std::string what = list.name + ", seed " + std::to_string(seed) + ", connect " +
                                   std::to_string(settings.connectOffset) + ", order " +
                                   std::to_string(order) + ", nearest " +
                                   std::to_string(settings.nearestOffset) + ", straight " +
                                   std::to_string(straight) + ", stop at " + std::to_string(stopAt);
          ExpectSameRun(RecordPlan(list.points, settings, PlannerEngine::kReference, stopAt),
                        RecordPlan(list.points, settings, PlannerEngine::kFast, stopAt), what);
        }
      }
    }
  }
}

TEST(PlanStrokes, FastEngineMatchesTheReferenceWithHugeOffsets) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Offsets reach both ends of the 32-bit range, matched with far-apart points near those ends.
  // Only agreement between the engines is checked, not a particular output.
  const PlanSettings kSettings[] = {
      {kMax, 2, kMax, 1}, {kMax, 3, kMax, 0}, {2, 2, kMax, 1},    {1000000, 0, 40, 1},
      {kMax, 1, 5, 0},    {5, 3, 1000000, 1}, {kMax, 0, kMax, 0}, {-kMax - 1, 2, -kMax - 1, 1},
  };
  // One fixed seed gives a single, repeatable set of lists.
  for (const NamedList& list : RandomLists(99)) {
    for (const PlanSettings& settings : kSettings) {
      const std::string what = list.name + ", connect " + std::to_string(settings.connectOffset) +
                               ", order " + std::to_string(settings.order) + ", nearest " +
                               std::to_string(settings.nearestOffset);
      ExpectSameRun(RecordPlan(list.points, settings, PlannerEngine::kReference),
                    RecordPlan(list.points, settings, PlannerEngine::kFast), what);
    }
  }
}

// A stroke as long as the whole list must not deepen the call stack: a 300 000-point line
// traced as one stroke by the production engine.
TEST(PlanStrokes, LongStrokesRunInConstantStackDepth) {
  // Keeps only counters, so 300 000 points build no strings.
  class Counting : public DrawCallbacks {
   public:
    void OnRunEvent(std::int32_t phase, std::int32_t strokes, std::int32_t points) override {
      if (phase == 1) lastRun = {strokes, points};
    }
    void OnStrokeBegin(std::int32_t, std::int32_t, std::int32_t) override {}
    std::int32_t OnPoint(std::int32_t, std::int32_t) override { return ++pointCalls, 1; }
    void OnStrokeEnd(std::int32_t, std::int32_t, std::int32_t) override {}
    std::vector<std::int32_t> lastRun;
    int pointCalls = 0;
  };
  PointList line;
  // 300 000 consecutive pixels in row 7, each next to the last, so connect offset 1 makes one
  // stroke.
  for (std::int32_t x = 0; x < 300000; ++x) line.push_back({x, 7});
  for (std::int32_t straight = 0; straight <= 1; ++straight) {
    Counting callbacks;
    // No engine argument is passed, so the default engine runs.
    PlanStrokes(line, 1, 0, 40, straight, callbacks);
    // With straight lines on, the row is one straight run: the begin at (0, 7) and one OnPoint at
    // (299999, 7), two points in all. With them off, every pixel after the begin gets an OnPoint,
    // 299 999 calls.
    const std::int32_t expectedPoints = straight ? 2 : 300000;
    EXPECT_EQ(callbacks.lastRun, (std::vector<std::int32_t>{1, expectedPoints}));
    EXPECT_EQ(callbacks.pointCalls, expectedPoints - 1);
  }
}

}  // namespace
}  // namespace quenlo
