#include "imaging/thinning_progress.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "imaging/tests/ascii_picture.h"
#include "imaging/thinning.h"

namespace quenlo {
namespace {

TEST(ThinningProgress, FollowsTheCyclesOfARealThinning) {
  // A bar 5 wide and 2 high thins in two cycles, the second deleting nothing.
  PictureBytes picture = testing::PictureFromAscii({
      ".........",
      ".........",
      "..#####..",
      "..#####..",
      ".........",
      ".........",
      ".........",
  });
  ThinningProgress progress(9, 7);  // 5 rows and 7 columns a cycle
  std::vector<std::pair<int, int>> seen;
  PointList list;
  ThinLines(picture, list, [&] {
    progress.CountPump();
    seen.emplace_back(progress.Cycle(), progress.PercentOfCycle());
  });
  ASSERT_EQ(seen.size(), 24u);
  EXPECT_EQ(seen[0], std::make_pair(1, 8));    // 1 of 12
  EXPECT_EQ(seen[5], std::make_pair(1, 50));   // 6 of 12
  EXPECT_EQ(seen[11], std::make_pair(2, 0));   // cycle 1 done, the second under way
  EXPECT_EQ(seen[22], std::make_pair(2, 91));  // 11 of 12
}

TEST(ThinningProgress, PicturesWithoutInnerPixelsStayAtTheStart) {
  // No rows or columns to examine: ThinLines never pumps, but a count must not divide by 0.
  for (const auto& [width, height] : {std::pair{2, 2}, {0, 0}}) {
    ThinningProgress progress(width, height);
    progress.CountPump();
    EXPECT_EQ(progress.Cycle(), 1);
    EXPECT_EQ(progress.PercentOfCycle(), 0);
  }
}

}  // namespace
}  // namespace quenlo
