#include "imaging/convert_and_extract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "imaging/black_and_white.h"
#include "imaging/point_extraction.h"
#include "imaging/tests/ascii_picture.h"

namespace quenlo {
namespace {

using testing::PictureFromColours;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// The edges of the brightness scale and of the neighbour counts, and beyond.
const std::int32_t kThresholds[] = {kMin, -1, 0, 1, 84, 150, 254, 255, 256, kMax};
const std::int32_t kStrengths[] = {kMin, -1, 0, 1, 2, 3, 5, 7, 8, 9, kMax};

// Both forms of the combined road against the two steps one after the other, on `picture`
// with every threshold, strength and order above: the same picture bytes and the same list.
void ExpectSameAsTwoSteps(const PictureBytes& picture) {
  for (std::int32_t threshold : kThresholds) {
    for (std::int32_t strength : kStrengths) {
      for (ScanOrder order : {ScanOrder::kRows, ScanOrder::kColumns}) {
        SCOPED_TRACE(::testing::Message()
                     << "threshold " << threshold << ", strength " << strength << ", "
                     << (order == ScanOrder::kRows ? "rows" : "columns"));
        PointList expectedPoints = {{9, 9}};
        const PictureBytes expected =
            ExtractPoints(ToBlackAndWhite(picture, threshold), strength, expectedPoints, order);

        PointList copiedPoints = {{9, 9}};
        EXPECT_EQ(ConvertAndExtractPoints(picture, threshold, strength, copiedPoints, order),
                  expected);
        EXPECT_EQ(copiedPoints, expectedPoints) << testing::Describe(copiedPoints);

        PictureBytes handedOver = picture;
        PointList inPlacePoints = {{9, 9}};
        EXPECT_EQ(ConvertAndExtractPoints(std::move(handedOver), threshold, strength, inPlacePoints,
                                          order),
                  expected);
        EXPECT_EQ(inPlacePoints, expectedPoints) << testing::Describe(inPlacePoints);
      }
    }
  }
}

// Random colours whose mean brightness spreads over the whole scale, so that every threshold
// gives another mixture of isolated dots, strokes and areas.
PictureBytes RandomPicture(int width, int height, std::mt19937& random) {
  std::uniform_int_distribution<int> channel(0, 255);
  std::vector<ColourValue> pixels(static_cast<std::size_t>(width) * height);
  for (ColourValue& pixel : pixels) {
    const int grey = channel(random);
    const int tint = channel(random) % 7 - 3;  // channels apart: the mean's truncation counts
    pixel = static_cast<ColourValue>(grey) | static_cast<ColourValue>(grey) << 8 |
            static_cast<ColourValue>(std::clamp(grey + tint, 0, 255)) << 16;
  }
  return PictureFromColours(width, height, pixels);
}

TEST(ConvertAndExtractPoints, MatchesTheTwoStepsOnRandomPictures) {
  // Single rows and columns (every pixel on the edge), widths around the blocks of 8 and 16
  // pixels that the conversion and the scan work in, rows with 0 to 3 bytes of padding.
  const std::pair<int, int> sizes[] = {{1, 1},   {1, 9},  {9, 1},   {2, 2},   {7, 5},
                                       {8, 3},   {9, 4},  {16, 6},  {17, 11}, {31, 8},
                                       {33, 20}, {48, 3}, {50, 17}, {101, 13}};
  std::mt19937 random(20240521);
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(::testing::Message() << width << " x " << height);
    PictureBytes picture = RandomPicture(width, height, random);
    // Padding bytes that are not 0: both roads keep them as they are.
    const std::size_t stride = (3 * static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    for (int row = 0; row < height; ++row)
      for (std::size_t at = 3 * static_cast<std::size_t>(width); at < stride; ++at)
        picture[54 + row * stride + at] = static_cast<std::uint8_t>(random());
    ExpectSameAsTwoSteps(picture);
  }
}

TEST(ConvertAndExtractPoints, MatchesTheTwoStepsOnLineArt) {
  // Strokes, a filled area touching the edges and isolated dots: the shapes of real drawings.
  // clang-format off
  ExpectSameAsTwoSteps(testing::PictureFromAscii({
      "##.......#.......##",
      "#..####.......#...#",
      "...####..##.......#",
      "...####...##..#....",
      "..........###......",
      ".#..#.......##..###",
      "...#..........#####"}));
  // clang-format on
}

TEST(ConvertAndExtractPoints, OtherPicturesTakeTheTwoSteps) {
  const testing::AsciiArt art = {"#..#", ".##.", "#..."};
  PictureBytes truncated = testing::PictureFromAscii(art);
  truncated.resize(truncated.size() - 5);
  PictureBytes withColourCounts = testing::PictureFromAscii(art);
  withColourCounts[46] = 1;  // a 24-bit BMP, but not as the canvas writes it
  const PictureBytes others[] = {
      {},
      {'n', 'o', 'p', 'e'},
      truncated,
      testing::PictureFromColours(0, 0, {}),  // the picture of a 0 x 0 canvas
      testing::PictureFromAscii(art, 32),
      testing::EightBitPictureFromAscii(art),
      withColourCounts,
  };
  for (const PictureBytes& picture : others) {
    SCOPED_TRACE(::testing::Message() << picture.size() << " bytes");
    ExpectSameAsTwoSteps(picture);
  }
}

}  // namespace
}  // namespace quenlo
