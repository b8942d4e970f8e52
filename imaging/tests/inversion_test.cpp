/*
 * Tests that InvertColours maps each channel c to 255 - c for 24- and 32-bit pictures, leaves its
 * input unchanged, undoes itself when applied twice, and gives empty bytes for input that does not
 * load.
 */
#include "imaging/inversion.h"

#include <gtest/gtest.h>

#include "imaging/tests/ascii_picture.h"

namespace quenlo {
namespace {

TEST(InvertColours, ReplacesEveryChannelValueBy255MinusIt) {
  const std::vector<ColourValue> colours = {kBlack,   kWhite,   0x000064C8 /* (200, 100, 0) */,
                                            0x123456, 0x808080, 0x7F7F7F};
  const std::vector<ColourValue> inverted = {kWhite,   kBlack,   0x00FF9B37 /* (55, 155, 255) */,
                                             0xEDCBA9, 0x7F7F7F, 0x808080};
  // Each depth runs the same six colours as a 3 x 2 picture, so the per-pixel path is tested for
  // both pixel sizes.
  for (int bits : {24, 32}) {
    SCOPED_TRACE(bits);
    const PictureBytes picture = testing::PictureFromColours(3, 2, colours, bits);
    const PictureBytes copy = picture;
    const PictureBytes result = InvertColours(picture);
    // The input is passed by const reference here, and comparing against the copy shows that no
    // inversion happens in place.
    EXPECT_EQ(picture, copy);
    int width = 0;
    int height = 0;
    std::vector<ColourValue> pixels;
    ASSERT_TRUE(testing::ColoursFromPicture(result, width, height, pixels));
    EXPECT_EQ(pixels, inverted);
    EXPECT_EQ(InvertColours(result), picture) << "inverting twice restores every pixel";
  }
}

TEST(InvertColours, UnloadablePicturesGiveEmptyPictureBytes) {
  EXPECT_TRUE(InvertColours({}).empty());
  // Neither the empty input nor these four bytes load as a picture.
  EXPECT_TRUE(InvertColours({0xFF, 0xD8, 0xFF, 0xE0}).empty());
}

}  // namespace
}  // namespace quenlo
