/*
 * Tests ExtractPoints, which whitens each exactly black pixel that has no more black 8-neighbours
 * than the strength, and collects the remaining black pixels in row or column order. Pixels
 * outside the picture count as black neighbours, and removals take effect for pixels visited
 * later. So the scan order can change which pixels survive, and one-pixel lines erode from their
 * ends. The table cases run in both orders, with the expected list built from the returned
 * picture's black pixels. Further cases cover the default strength, white and unloadable input,
 * and agreement between the 24-bit and 32-bit paths.
 */
#include "imaging/point_extraction.h"

#include <gtest/gtest.h>

#include <random>

#include "imaging/tests/ascii_picture.h"

namespace quenlo {
namespace {

using testing::AsciiArt;
using testing::AsciiFromPicture;
using testing::BlackPixelsOf;
using testing::Describe;
using testing::PictureFromAscii;

// One table case: the picture drawn before extraction, the strength, and the expected picture
// after it.
struct ExtractCase {
  const char* name;
  AsciiArt before;
  std::int32_t strength;
  // The '#' in the before picture at (3, 1) has no black neighbour, so at strength 0 it is
  // removed. The corner and edge pixels are kept because the outside counts as black.
  AsciiArt after;  // the returned picture; its black pixels are the collected points
};

// clang-format off
const ExtractCase kCases[] = {
    {"strength 0 removes only isolated dots away from the edge",
     {"#......",
      "...#...",
      ".......",
      ".#....#",
      ".##....",
      "......#"},
     0,
     {"#......",
      ".......",
      ".......",
      ".#....#",
      ".##....",
      "......#"}},
    {"an edge pixel has three black neighbours outside the picture",
     {"...#...",
      ".......",
      "#.....#",
      ".......",
      "...#..."},
     2,
     {"...#...",
      ".......",
      "#.....#",
      ".......",
      "...#..."}},
    {"three outside neighbours are not enough at strength 3",
     {"...#...",
      ".......",
      "#.....#",
      ".......",
      "...#..."},
     3,
     {".......",
      ".......",
      ".......",
      ".......",
      "......."}},
    {"a corner pixel has five black neighbours outside the picture",
     {"#...#",
      ".....",
      "#...#"},
     4,
     {"#...#",
      ".....",
      "#...#"}},
    {"five outside neighbours are not enough at strength 5",
     {"#...#",
      ".....",
      "#...#"},
     5,
     {".....",
      ".....",
      "....."}},
    {"strength 1 erases lines one pixel wide away from the edge",
     {"..........",
      ".####..#..",
      ".......#..",
      ".#.....#..",
      "..#.......",
      "...#...##.",
      ".........."},
     1,
     {"..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      ".........."}},
    {"strength 8 removes every black pixel", {"####",
                                              "####",
                                              "####"}, 8, {"....",
                                                                           "....",
                                                                           "...."}},
    {"a negative strength removes nothing",
     {"......",
      ".#....",
      "....#.",
      "......"},
     -1,
     {"......",
      ".#....",
      "....#.",
      "......"}},
    {"colours other than exact black are neither collected nor changed",
     {"......",
      ".n#n..",
      "......"},
     0,
     {"......",
      ".?.?..",
      "......"}},
};
// clang-format on

TEST(ExtractPoints, RemovesDotsAndCollectsTheRestInBothOrders) {
  // Near black, one step away from exact black in a single channel; the table draws it as 'n'.
  const std::map<char, ColourValue> nearBlack = {{'n', 0x010000}};
  for (ScanOrder order : {ScanOrder::kRows, ScanOrder::kColumns}) {
    for (const ExtractCase& c : kCases) {
      SCOPED_TRACE(std::string(order == ScanOrder::kRows ? "rows: " : "columns: ") + c.name);
      // The list starts with a point no case produces, so any leftover shows that the list was
      // appended to instead of replaced.
      PointList list = {{42, 42}};
      const PictureBytes result =
          ExtractPoints(PictureFromAscii(c.before, 24, nearBlack), c.strength, list, order);
      EXPECT_EQ(AsciiFromPicture(result), c.after);
      PointList expected = BlackPixelsOf(result);
      // BlackPixelsOf lists pixels in row order, so the expected list is re-sorted when the points
      // were collected by columns.
      if (order == ScanOrder::kColumns) {
        std::sort(expected.begin(), expected.end(), testing::ColumnOrderLess);
      }
      EXPECT_EQ(list, expected) << Describe(list);
    }
  }
}

TEST(ExtractPoints, RemovalsMakeTheTwoOrdersKeepDifferentPixels) {
  // White 9 x 7 with black (5, 5), (6, 4) and (7, 4), strength 1. Row order visits (6, 4)
  // first (two neighbours: kept), then (7, 4) (one: removed), then (5, 5) (one: removed).
  // Column order visits (5, 5) first and removes it, then (6, 4) and (7, 4) in turn.
  const AsciiArt art = {".........", ".........", ".........", ".........",
                        "......##.", ".....#...", "........."};
  PointList rows;
  PointList columns;
  // Row order visits (6, 4) while (7, 4) is still black, so it has two neighbours and survives at
  // strength 1. Column order has already removed (5, 5), leaving it one neighbour.
  const PictureBytes rowResult = ExtractPoints(PictureFromAscii(art), 1, rows, ScanOrder::kRows);
  const PictureBytes columnResult =
      ExtractPoints(PictureFromAscii(art), 1, columns, ScanOrder::kColumns);
  EXPECT_EQ(rows, (PointList{{6, 4}})) << Describe(rows);
  EXPECT_EQ(BlackPixelsOf(rowResult), rows);
  EXPECT_TRUE(columns.empty()) << Describe(columns);
  EXPECT_TRUE(BlackPixelsOf(columnResult).empty());
}

TEST(ExtractPoints, WithoutRemovalsTheOrdersDifferOnlyInOrder) {
  const PictureBytes picture = PictureFromAscii({"#..#", ".##.", "#..."});
  PointList rows;
  PointList columns;
  ExtractPoints(picture, 0, rows, ScanOrder::kRows);
  ExtractPoints(picture, 0, columns, ScanOrder::kColumns);
  // Row order lists by y and then by x; column order lists by x and then by y.
  EXPECT_EQ(rows, (PointList{{0, 0}, {3, 0}, {1, 1}, {2, 1}, {0, 2}}));
  EXPECT_EQ(columns, (PointList{{0, 0}, {0, 2}, {1, 1}, {2, 1}, {3, 0}}));
}

TEST(ExtractPoints, StrengthDefaultsToOne) {
  // A two-pixel line is erased at strength 1 but kept at strength 0.
  const PictureBytes picture = PictureFromAscii({".....", ".##..", "....."});
  PointList list;
  // This overload takes no strength, and its erasing of the two-pixel line shows a strength of 1.
  EXPECT_TRUE(BlackPixelsOf(ExtractPoints(picture, list, ScanOrder::kRows)).empty());
  EXPECT_TRUE(list.empty());
}

TEST(ExtractPoints, WhitePictureGivesEmptyListAndUnchangedPicture) {
  const PictureBytes picture = PictureFromAscii({"...", "..."});
  PointList list = {{1, 1}};
  // Nothing is black, so the returned bytes equal the input.
  EXPECT_EQ(ExtractPoints(picture, 0, list, ScanOrder::kColumns), picture);
  EXPECT_TRUE(list.empty());
}

TEST(ExtractPoints, UnloadablePicturesEmptyTheList) {
  PictureBytes truncated = PictureFromAscii({"##", "##"});
  truncated.resize(truncated.size() - 5);
  // An empty buffer, a two-byte stub, and a picture missing its last five bytes all fail to load,
  // and each must empty the list.
  for (const PictureBytes& bad : {PictureBytes{}, PictureBytes{'B', 'M'}, truncated}) {
    PointList list = {{1, 1}, {2, 2}};
    EXPECT_TRUE(ExtractPoints(bad, 0, list, ScanOrder::kRows).empty());
    EXPECT_TRUE(list.empty());
  }
}

// The 24-bit pictures are worked on in their bytes, the others through the surface pixel by
// pixel: both must give the same points and pixels.
TEST(ExtractPoints, DirectAndPerPixelWorkAgreeOnRandomPictures) {
  // A fixed seed makes the 200 random trials the same on every run.
  std::mt19937 random(7);
  for (int trial = 0; trial < 200; ++trial) {
    const int width = std::uniform_int_distribution<int>(1, 17)(random);
    const int height = std::uniform_int_distribution<int>(1, 17)(random);
    const int blackShare = std::uniform_int_distribution<int>(5, 90)(random);
    std::vector<ColourValue> pixels(static_cast<std::size_t>(width) * height);
    // The black share of 5..90 percent varies how dense the pixels are, from scattered dots to
    // nearly solid areas.
    for (ColourValue& pixel : pixels)
      pixel = std::uniform_int_distribution<int>(0, 99)(random) < blackShare ? kBlack : kWhite;
    // Strengths -1 to 8 cover removing nothing, every neighbour count, and removing all.
    const std::int32_t strength = std::uniform_int_distribution<int>(-1, 8)(random);
    // Odd trials scan by rows and even ones by columns.
    const ScanOrder order = trial % 2 ? ScanOrder::kRows : ScanOrder::kColumns;
    PointList direct;
    PointList perPixel;
    const PictureBytes fromBytes = ExtractPoints(
        testing::PictureFromColours(width, height, pixels, 24), strength, direct, order);
    const PictureBytes fromSurface = ExtractPoints(
        testing::PictureFromColours(width, height, pixels, 32), strength, perPixel, order);
    // ASSERT stops at the first mismatch, whose trial number identifies the random picture.
    ASSERT_EQ(direct, perPixel) << "trial " << trial;
    ASSERT_EQ(AsciiFromPicture(fromBytes), AsciiFromPicture(fromSurface)) << "trial " << trial;
  }
}

}  // namespace
}  // namespace quenlo
