/*
 * Tests for the window scan, the start-point search and the straight-run scan, each a table of
 * cases run in a loop whose failure message names the case. The cases pin the order-dependent
 * rules: window narrowing by records that are not chosen, strict comparison with the best, ties to
 * the earlier position, and distances past 32 bits.
 */
#include "drawing/window_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace quenlo {
namespace {

// Extremes of the 32-bit range, so the 64-bit distances are exercised where a 32-bit difference
// would overflow.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(ScanWindow, ChoosesByListOrderWithANarrowingWindow) {
  struct Case {
    const char* what;
    PointList list;
    std::int32_t cx, cy, window;
    std::int64_t initialBest;
    std::size_t expected;
  };
  // Worked first case: (101,130) has dx 1 and dy 30, sum 31 below 80, so it is chosen and the
  // window narrows to 1; then (105,105) with dx 5 lies outside. In the 32-bit case (kMin,kMin) is
  // 2^32-1 away and outside, (0,0) sums exactly 2*kMax and is not below the best, and (1,1) sums
  // two less and wins.
  const Case cases[] = {
      {"far record met first narrows the window to 1",
       {{101, 130}, {105, 105}},
       100,
       100,
       40,
       80,
       1},
      {"same records, near one first", {{105, 105}, {101, 130}}, 100, 100, 40, 80, 1},
      {"a record not chosen still narrows", {{59, 50}, {51, 59}, {54, 54}}, 50, 50, 10, 30, 1},
      {"without it the nearer record wins", {{59, 50}, {54, 54}}, 50, 50, 10, 30, 2},
      {"ties keep the earlier position", {{6, 5}, {5, 6}}, 5, 5, 3, 9, 1},
      {"duplicates: the first one", {{7, 7}, {7, 7}}, 5, 5, 3, 9, 1},
      {"outside the window", {{9, 5}, {5, 1}}, 5, 5, 3, 9, 0},
      {"corner is not below a best of twice the window", {{13, 13}}, 10, 10, 3, 6, 0},
      {"corner is below a best of three times the window", {{13, 13}}, 10, 10, 3, 9, 1},
      {"window 0: the centre only, and not below best 0", {{4, 4}}, 4, 4, 0, 0, 0},
      {"negative window finds nothing", {{4, 4}}, 4, 4, -1, 9, 0},
      {"distances beyond 32 bits",
       {{kMin, kMin}, {0, 0}, {1, 1}},
       kMax,
       kMax,
       kMax,
       2 * std::int64_t{kMax},
       3},
      {"empty list", {}, 0, 0, 40, 80, 0},
  };
  // `what` is streamed into the failure message, so a failing row names itself.
  for (const Case& c : cases) {
    EXPECT_EQ(ScanWindow(c.list, c.cx, c.cy, c.window, c.initialBest), c.expected) << c.what;
  }
}

TEST(FindStartPoint, ScansAroundTheCurrentPointOrFallsBack) {
  const PointList list = {{1, 1}, {20, 20}, {3, 3}};
  struct Case {
    const char* what;
    std::int32_t x0, y0, window;
    bool preferLast;
    std::size_t expected;
  };
  // The best starts at 2 * window. At (19,19) with window 2, only (20,20) qualifies, with sum 2
  // below 4. At (22,22), (20,20) sums 4, not below 4, so the scan finds nothing and the fallback
  // gives 1.
  const Case cases[] = {
      {"at (0, 0): first record", 0, 0, 40, false, 1},
      {"at (0, 0): last record", 0, 0, 40, true, 3},
      {"window 0", 2, 2, 0, false, 1},
      {"negative window, last", 2, 2, -3, true, 3},
      {"found by the scan", 19, 19, 2, false, 2},
      {"found by the scan, either preference", 4, 4, 2, true, 3},
      {"nothing near: fallback", 500, 500, 40, false, 1},
      {"nothing near: fallback to the last", 500, 500, 40, true, 3},
      {"a record at window on both axes is never chosen", 22, 22, 2, false, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindStartPoint(list, c.x0, c.y0, c.window, c.preferLast), c.expected) << c.what;
  }
}

TEST(StraightRunScan, AcceptsPointsOnTheLineOnEitherSide) {
  // Step (0,0) -> (2,1); connect offset 4.
  struct Case {
    const char* what;
    PixelPoint previous, a;
    PixelPoint candidate;
    bool chosen;
  };
  // The initial best is 3 * 4 = 12. (4,2) is the offset (2,1) from the head, giving quotients 1
  // and 1 on the slope, and (4,3) gives 1 and 2, off it. On a diagonal step the head's zero offset
  // fails the axis tests, while on a vertical step ox == 0 accepts it.
  const Case cases[] = {
      {"forward on the slope", {0, 0}, {2, 1}, {4, 2}, true},
      {"backward on the slope", {0, 0}, {2, 1}, {0, 0}, true},
      {"off the slope", {0, 0}, {2, 1}, {4, 3}, false},
      {"vertical step: same column", {5, 0}, {5, 1}, {5, 4}, true},
      {"vertical step: other column", {5, 0}, {5, 1}, {6, 3}, false},
      {"horizontal step: same row", {0, 7}, {1, 7}, {-2, 7}, true},
      {"diagonal step: the head itself lies on no axis test", {0, 0}, {1, 1}, {1, 1}, false},
      {"vertical step: the head itself is on the line", {0, 0}, {0, 1}, {0, 1}, true},
      {"beyond the offset", {0, 0}, {1, 0}, {6, 0}, false},
  };
  for (const Case& c : cases) {
    // A fresh scan per case, so no best or choice carries over between rows.
    StraightRunScan scan(c.previous, c.a, 4);
    scan.Offer(c.candidate.x, c.candidate.y, 1);
    EXPECT_EQ(scan.Chosen(), c.chosen ? 1u : 0u) << c.what;
  }
}

TEST(StraightRunScan, PrefersTheNearestThenTheEarliest) {
  // Step (1,0) is horizontal: only records on row 0 within 3 of (1,0) qualify, and the best starts
  // at 9.
  StraightRunScan scan({0, 0}, {1, 0}, 3);
  scan.Offer(4, 0, 7);  // distance 3 (below the initial 9)
  scan.Offer(2, 0, 9);  // distance 1
  // The sum equals the current best, but handle 8 is smaller than 9, so it takes over; the order
  // of offers does not matter.
  scan.Offer(0, 0, 8);  // distance 1, earlier in the list
  // Offset (0,1) on a horizontal step fails every line test.
  scan.Offer(1, 1, 2);  // off the line
  EXPECT_EQ(scan.Chosen(), 8u);
}

}  // namespace
}  // namespace quenlo
