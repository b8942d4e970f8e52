// The row verdict that black and white and the combined conversion share. This test is built
// with the undefined-behaviour sanitizer set to stop at its first finding, so that pointer
// arithmetic outside a row's scratch buffer fails here and not only in the fuzzing build.
#include "imaging/row_threshold.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quenlo {
namespace {

TEST(RowThreshold, EveryPixelOfEveryRowLengthTakesItsOwnVerdict) {
  // Lengths around the 16-pixel blocks and their tails; thresholds at the ends and inside.
  for (int width : {1, 2, 15, 16, 17, 31, 32, 33, 50}) {
    for (std::int32_t threshold : {-1, 0, 60, 150, 254, 255}) {
      SCOPED_TRACE(::testing::Message() << "width " << width << ", threshold " << threshold);
      std::vector<std::uint8_t> row(3 * static_cast<std::size_t>(width));
      for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i * 37 % 256);
      const std::vector<std::uint8_t> original = row;
      RowThreshold(BrightnessLimit(threshold))(row.data(), width);
      for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = original.data() + 3 * x;
        const bool white = (p[0] + p[1] + p[2]) / 3 > threshold;
        const std::uint8_t expected = white ? 255 : 0;
        ASSERT_EQ(row[3 * x], expected) << "x " << x;
        ASSERT_EQ(row[3 * x + 1], expected) << "x " << x;
        ASSERT_EQ(row[3 * x + 2], expected) << "x " << x;
      }
    }
  }
}

}  // namespace
}  // namespace quenlo
