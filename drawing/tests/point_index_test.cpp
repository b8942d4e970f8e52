/*
 * Checks PointIndex against the linear reference, ScanWindow over a list and LinearList's
 * FindStraightContinuation, on random lists as records are removed at random, and checks that an
 * empty index answers 0.
 */
#include "drawing/point_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "drawing/stroke_steps.h"
#include "drawing/tests/random_lists.h"

namespace quenlo {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Every question of the planner, asked of the index and of the linear reference while records
// are removed one by one: windows from negative to the whole 32-bit range, centres on and off
// the records.
TEST(PointIndex, AnswersAsTheLinearScanWhileRecordsAreRemoved) {
  const std::int32_t kWindows[] = {-1, 0, 1, 2, 3, 5, 17, 40, 60, 1000, 100000000, kMax};
  std::mt19937 random(4242);
  auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    for (const NamedList& list : RandomLists(seed)) {
      PointIndex index(list.points);
      PointList mirror = list.points;    // the reference working copy
      // Handles are 1-based positions in the original list, and 0 means none.
      std::vector<std::size_t> handles;  // handle of each mirror position
      for (std::size_t i = 0; i < mirror.size(); ++i) handles.push_back(i + 1);
      // The reference answers with a 1-based mirror position, or 0; handleOf maps it to the
      // expected handle, so once the second record is removed, mirror position 2 maps to handle 3.
      auto handleOf = [&](std::size_t position) {
        return position == 0 ? 0 : handles[position - 1];
      };
      while (!mirror.empty()) {
        const std::string what = list.name + ", seed " + std::to_string(seed) + ", " +
                                 std::to_string(mirror.size()) + " left";
        ASSERT_FALSE(index.Empty()) << what;
        // Erasing keeps the mirror in order, so First and Last must be the lowest and highest
        // surviving handles.
        ASSERT_EQ(index.First(), handles.front()) << what;
        ASSERT_EQ(index.Last(), handles.back()) << what;
        for (int query = 0; query < 4; ++query) {
          PixelPoint centre = mirror[pick(mirror.size())];
          // A centre from the original list may belong to a record already removed.
          if (query == 3) centre = list.points[pick(list.points.size())];  // maybe removed
          const std::int32_t window = kWindows[pick(std::size(kWindows))];
          // Even queries pass a best of twice the window and odd ones three times it: a window of
          // 40 gives 80 or 120, and -1 gives a negative best.
          const std::int64_t best = (query % 2 == 0 ? 2 : 3) * std::int64_t{window};
          ASSERT_EQ(index.ScanWindow(centre.x, centre.y, window, best),
                    handleOf(ScanWindow(mirror, centre.x, centre.y, window, best)))
              << what << ", window " << window << " around " << centre.x << "," << centre.y;
          const PixelPoint previous = mirror[pick(mirror.size())];
          const std::int32_t reach = kWindows[pick(std::size(kWindows))];
          ASSERT_EQ(index.FindStraightContinuation(previous, centre, reach),
                    handleOf(LinearList(mirror).FindStraightContinuation(previous, centre, reach)))
              << what << ", straight run from " << previous.x << "," << previous.y;
        }
        const std::size_t position = pick(mirror.size());
        // At must still return a live record's point just before its removal.
        ASSERT_EQ(index.At(handles[position]), mirror[position]);
        index.Remove(handles[position]);
        mirror.erase(mirror.begin() + static_cast<std::ptrdiff_t>(position));
        handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(position));
      }
      EXPECT_TRUE(index.Empty()) << list.name;
      // With every record removed, even the widest window finds nothing.
      EXPECT_EQ(index.First(), 0u);
      EXPECT_EQ(index.ScanWindow(0, 0, kMax, kMax), 0u);
    }
  }
}

TEST(PointIndex, EmptyList) {
  PointIndex index(PointList{});
  EXPECT_TRUE(index.Empty());
  EXPECT_EQ(index.First(), 0u);
  EXPECT_EQ(index.Last(), 0u);
  EXPECT_EQ(index.ScanWindow(0, 0, 40, 80), 0u);
  EXPECT_EQ(index.FindStraightContinuation({0, 0}, {1, 0}, 1), 0u);
}

}  // namespace
}  // namespace quenlo
