/*
 * Checks both thinning versions against hand-drawn pictures and against each other. Each ASCII
 * case is thinned by the production and the reference function. The result, the black-pixel list
 * and the number of pump calls are compared with the expected picture and with max(H - 2, 0) +
 * max(W - 2, 0) calls per cycle. Further tests cover thinning an already thinned picture, pictures
 * that cannot be loaded or are not 24-bit, and 400 random pictures on which the two versions must
 * agree byte for byte.
 */
#include "imaging/thinning.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "imaging/bitmap_surface.h"
#include "imaging/tests/ascii_picture.h"

namespace quenlo {
namespace {

using testing::AsciiArt;
using testing::AsciiFromPicture;
using testing::BlackPixelsOf;
using testing::PictureFromAscii;
using testing::PictureFromColours;

using ThinFunction = PictureBytes (*)(PictureBytes&, PointList&, const PumpEvents&);

// Pairs a label for SCOPED_TRACE with one of the two thinning functions, so each table test runs
// once per version.
struct Thinner {
  const char* name;
  ThinFunction thin;
};
const Thinner kThinners[] = {{"production", &ThinLines}, {"reference", &ThinLinesReference}};

TEST(DeletionTable, Has104Deletions) {
  // The table holds only 0 and 1, so the sum counts the neighbour indices that delete a pixel.
  EXPECT_EQ(std::accumulate(kDeletionTable.begin(), kDeletionTable.end(), 0), 104);
  // Spot checks on both sides of the table: isolated pixel stays, end points of lines go.
  EXPECT_EQ(kDeletionTable[255], 0);
  // Index 0 means no neighbour is white, so a pixel inside a black area stays.
  EXPECT_EQ(kDeletionTable[0], 0);
  EXPECT_EQ(kDeletionTable[2], 1);
  EXPECT_EQ(kDeletionTable[246], 1);
}

struct ThinCase {
  const char* name;
  AsciiArt before;
  AsciiArt after;
  // The number of cycles the thinning needs, so pumps must equal cycles times the per-cycle count;
  // -1 leaves the count unchecked.
  int cycles;
};

// clang-format off
const ThinCase kThinCases[] = {
    {"bar 5x2 thins to three pixels in two cycles",
     {".........",
      ".........",
      "..#####..",
      "..#####..",
      ".........",
      ".........",
      "........."},
     {".........",
      ".........",
      ".........",
      "...###...",
      ".........",
      ".........",
      "........."},
     2},
    {"square 5x5 thins to a vertical line",
     {".........",
      ".........",
      "..#####..",
      "..#####..",
      "..#####..",
      "..#####..",
      "..#####..",
      ".........",
      "........."},
     {".........",
      ".........",
      ".........",
      "....#....",
      "....#....",
      "....#....",
      ".........",
      ".........",
      "........."},
     -1},
    {"square next to the last examined column and row",
     {".......",
      ".#####.",
      ".#####.",
      ".#####.",
      ".#####.",
      ".#####.",
      "......."},
     {".......",
      ".......",
      ".......",
      ".......",
      ".....#.",
      ".....#.",
      "......."},
     -1},
    {"horizontal line one pixel wide",
     {"........",
      "........",
      ".######.",
      "........",
      "........"},
     {"........",
      "........",
      ".######.",
      "........",
      "........"},
     1},
    {"vertical line one pixel wide",
     {".....",
      "..#..",
      "..#..",
      "..#..",
      "..#..",
      "....."},
     {".....",
      "..#..",
      "..#..",
      "..#..",
      "..#..",
      "....."},
     1},
    {"black all over",
     {"######",
      "######",
      "######",
      "######",
      "######"},
     {"######",
      "######",
      "######",
      "######",
      "######"},
     1},
    {"3x3 picture is never examined",
     {"...",
      ".#.",
      "..."},
     {"...",
      ".#.",
      "..."},
     1},
    {"pixel (W-2, H-2) never changes",
     {".....",
      ".....",
      ".....",
      "...#.",
      "....."},
     {".....",
      ".....",
      ".....",
      "...#.",
      "....."},
     1},
    {"1x1 picture",
     {"#"},
     {"#"},
     1},
};
// clang-format on

TEST(ThinLines, ThinsBarsAndSquaresIncludingNearTheEdge) {
  for (const Thinner& thinner : kThinners) {
    for (const ThinCase& c : kThinCases) {
      SCOPED_TRACE(std::string(thinner.name) + ": " + c.name);
      PictureBytes picture = PictureFromAscii(c.before);
      // A stale entry that the thinning must replace, not append to.
      PointList list = {{99, 99}};
      int pumps = 0;
      const PictureBytes thinned = thinner.thin(picture, list, [&pumps] { ++pumps; });
      EXPECT_EQ(AsciiFromPicture(thinned), c.after);
      EXPECT_EQ(list, BlackPixelsOf(thinned)) << testing::Describe(list);
      const int height = static_cast<int>(c.before.size());
      const int width = static_cast<int>(c.before[0].size());
      // For the first case, 7 rows and 9 columns give 5 + 7 = 12 pumps per cycle, so its 2 cycles
      // give 24.
      const int pumpsPerCycle = std::max(height - 2, 0) + std::max(width - 2, 0);
      if (c.cycles > 0) {
        EXPECT_EQ(pumps, c.cycles * pumpsPerCycle);
      }
    }
  }
}

TEST(ThinLines, ThinningItsOwnOutputDeletesNothing) {
  for (const Thinner& thinner : kThinners) {
    for (const ThinCase& c : kThinCases) {
      SCOPED_TRACE(std::string(thinner.name) + ": " + c.name);
      PictureBytes picture = PictureFromAscii(c.before);
      PointList list;
      // An empty PumpEvents makes the pump do nothing.
      PictureBytes once = thinner.thin(picture, list, {});
      // Copied because the second call empties and refills the same list.
      const PointList firstList = list;
      int pumps = 0;
      const PictureBytes twice = thinner.thin(once, list, [&pumps] { ++pumps; });
      EXPECT_EQ(twice, once);
      EXPECT_EQ(list, firstList);
      const int pumpsPerCycle = std::max(static_cast<int>(c.before.size()) - 2, 0) +
                                std::max(static_cast<int>(c.before[0].size()) - 2, 0);
      EXPECT_EQ(pumps, pumpsPerCycle);  // one cycle, which deletes nothing
    }
  }
}

TEST(ThinLines, UnusablePicturesGiveTheirFailureResults) {
  BitmapSurface eightBit;
  const PictureBytes eightBitPicture =
      testing::EightBitPictureFromAscii({"......", ".####.", ".####.", ".####.", "......"});
  // The 8-bit picture loads, so thinning replaces the caller's bytes by the surface's re-encoding;
  // since that is not 24-bit, no layout is read and nothing is thinned.
  ASSERT_TRUE(eightBit.Load(eightBitPicture));
  const PictureBytes eightBitEncoding = eightBit.Encode();

  for (const Thinner& thinner : kThinners) {
    SCOPED_TRACE(thinner.name);
    // Not 24 bits: the re-encoding comes back unchanged, the list stays empty.
    PictureBytes picture = eightBitPicture;
    // A non-empty list shows that the function empties it even when it returns without thinning.
    PointList list = {{1, 1}};
    EXPECT_EQ(thinner.thin(picture, list, {}), eightBitEncoding);
    EXPECT_EQ(picture, eightBitEncoding);
    EXPECT_TRUE(list.empty());

    // Unloadable bytes: empty result, empty list, the caller's bytes left alone.
    for (const PictureBytes& bad : {PictureBytes{}, PictureBytes{'B', 'M', 1, 2, 3}}) {
      picture = bad;
      list = {{1, 1}};
      int pumps = 0;
      EXPECT_TRUE(thinner.thin(picture, list, [&pumps] { ++pumps; }).empty());
      EXPECT_EQ(picture, bad);
      EXPECT_TRUE(list.empty());
      // Loading fails before any pass runs, so the pump is never called.
      EXPECT_EQ(pumps, 0);
    }
  }
}

TEST(ThinLines, ReplacesTheCallersPictureByItsReEncoding) {
  // A 32-bit picture re-encodes as 32 bits, so it is returned as that re-encoding.
  PictureBytes picture = PictureFromAscii({"....", ".##.", "...."}, 32);
  BitmapSurface surface;
  ASSERT_TRUE(surface.Load(picture));
  const PictureBytes encoding = surface.Encode();
  PointList list;
  // Both the return value and the caller's picture must be the re-encoding.
  EXPECT_EQ(ThinLines(picture, list, {}), encoding);
  EXPECT_EQ(picture, encoding);
}

// Random pictures with the colours that the pass rules tell apart: black, white, a grey
// (examined only by the horizontal pass) and a colour with blue 0 that is not black.
PictureBytes RandomPicture(std::mt19937& random, int width, int height) {
  const ColourValue colours[] = {kBlack, kWhite, 0x808080, 0x0000FF};
  std::uniform_int_distribution<int> pickColour(0, 99);
  // Each picture gets its own black share, from 20 to 95 percent of pixels, so sparse and dense
  // pictures both occur.
  const int blackShare = std::uniform_int_distribution<int>(20, 95)(random);
  std::vector<ColourValue> pixels(static_cast<std::size_t>(width) * height);
  for (ColourValue& pixel : pixels) {
    const int roll = pickColour(random);
    // Rolls below blackShare give black and rolls up to 96 give white, while 97, 98 and 99 pick
    // colours[3], colours[2] and colours[3], so about 3 pixels in 100 are grey or the blue-0
    // colour.
    pixel = roll < blackShare ? kBlack : roll < 97 ? kWhite : colours[2 + roll % 2];
  }
  return PictureFromColours(width, height, pixels);
}

TEST(ThinLines, MatchesThePlainSweepOnRandomPictures) {
  // A fixed seed makes every run draw the same pictures, so a failing trial can be repeated.
  std::mt19937 random(20261213);
  for (int trial = 0; trial < 400; ++trial) {
    // Sizes start at 1, so pictures too narrow or too low for a pass are drawn too.
    const int width = std::uniform_int_distribution<int>(1, 24)(random);
    const int height = std::uniform_int_distribution<int>(1, 24)(random);
    const PictureBytes original = RandomPicture(random, width, height);
    PictureBytes forProduction = original;
    PictureBytes forReference = original;
    PointList productionList;
    PointList referenceList;
    int productionPumps = 0;
    int referencePumps = 0;
    const PictureBytes production =
        ThinLines(forProduction, productionList, [&] { ++productionPumps; });
    const PictureBytes reference =
        ThinLinesReference(forReference, referenceList, [&] { ++referencePumps; });
    // ASSERT stops at the first mismatch and reports the trial and the size needed to reproduce
    // it.
    ASSERT_EQ(production, reference) << "trial " << trial << ", " << width << "x" << height;
    ASSERT_EQ(productionList, referenceList);
    ASSERT_EQ(productionPumps, referencePumps);
  }
}

}  // namespace
}  // namespace quenlo
