/*
 * Tests ToBlackAndWhite on 24- and 32-bit pictures built from colour lists and ASCII art. Each
 * colour is judged by the truncated mean of its three channels against a threshold. The result is
 * read back through the test helpers. Other checks cover that the input is untouched, that a
 * black-and-white picture stays the same, and that bytes which do not load give an empty result.
 */
#include "imaging/black_and_white.h"

#include <gtest/gtest.h>

#include "imaging/bitmap_surface.h"
#include "imaging/tests/ascii_picture.h"

namespace quenlo {
namespace {

using testing::AsciiFromPicture;
using testing::PictureFromAscii;

// Packs red into the low byte and blue into the high byte, matching the 0x00BBGGRR layout of
// colour values.
ColourValue Rgb(int r, int g, int b) {
  return static_cast<ColourValue>(r) | static_cast<ColourValue>(g) << 8 |
         static_cast<ColourValue>(b) << 16;
}

TEST(ToBlackAndWhite, ComparesTheTruncatedMeanWithTheThreshold) {
  struct Case {
    ColourValue colour;
    std::int32_t threshold;
    ColourValue expected;
  };
  // A colour turns white only when the integer mean of its channels is above the threshold: (151 +
  // 151 + 150) / 3 truncates to 150, which is not above 150, so it is black.
  const Case cases[] = {
      {Rgb(150, 150, 150), 150, kBlack},
      {Rgb(151, 151, 151), 150, kWhite},
      {Rgb(151, 151, 150), 150, kBlack},  // mean 150.67 truncates to 150
      {Rgb(152, 152, 150), 150, kWhite},  // mean 151.33
      {Rgb(255, 0, 0), 84, kWhite},       // channels weigh alike: mean 85
      {Rgb(0, 0, 255), 85, kBlack},
      {kWhite, 254, kWhite},
      {kWhite, 255, kBlack},  // 255 or more: everything black
      {kWhite, 2147483647, kBlack},
      {kBlack, -1, kWhite},  // negative: everything white
      {kBlack, -2147483647 - 1, kWhite},
      {kBlack, 0, kBlack},
  };
  for (int bits : {24, 32}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << bits << " bits, colour " << std::hex << c.colour
                                        << std::dec << ", threshold " << c.threshold);
      // The same colour at every position of a picture whose rows need padding.
      const PictureBytes picture =
          testing::PictureFromColours(3, 2, std::vector(6, c.colour), bits);
      const PictureBytes converted = ToBlackAndWhite(picture, c.threshold);
      int width = 0;
      int height = 0;
      std::vector<ColourValue> pixels;
      ASSERT_TRUE(testing::ColoursFromPicture(converted, width, height, pixels));
      EXPECT_EQ(width, 3);
      EXPECT_EQ(height, 2);
      EXPECT_EQ(pixels, std::vector(6, c.expected));
      // The converted picture keeps the input's layout and bit depth.
      EXPECT_EQ(converted.size(), picture.size());
    }
  }
}

TEST(ToBlackAndWhite, LeavesTheInputAloneAndIsStableOnBlackAndWhite) {
  const PictureBytes picture = PictureFromAscii(
      {"#.r.", ".gb#", "...."}, 24,
      {{'r', Rgb(200, 10, 10)}, {'g', Rgb(90, 200, 100)}, {'b', Rgb(10, 10, 200)}});
  const PictureBytes copy = picture;
  const PictureBytes converted = ToBlackAndWhite(picture, 100);
  EXPECT_EQ(picture, copy);
  EXPECT_EQ(AsciiFromPicture(converted), (testing::AsciiArt{"#.#.", "..##", "...."}));
  // Output that is already pure black and white maps to itself at any threshold in range.
  for (std::int32_t threshold : {0, 100, 254})
    EXPECT_EQ(ToBlackAndWhite(converted, threshold), converted) << threshold;
}

TEST(ToBlackAndWhite, UnloadablePicturesGiveEmptyPictureBytes) {
  EXPECT_TRUE(ToBlackAndWhite({}, 150).empty());
  EXPECT_TRUE(ToBlackAndWhite({'G', 'I', 'F', '8', '9', 'a'}, 150).empty());
  PictureBytes truncated = PictureFromAscii({"##", "##"});
  // Cutting the last 5 bytes leaves the rows short, so the picture no longer loads.
  truncated.resize(truncated.size() - 5);
  EXPECT_TRUE(ToBlackAndWhite(truncated, 150).empty());
}

}  // namespace
}  // namespace quenlo
