/*
 * Checks how a DrawingSize (own size, fit within a box, or a percent scale) turns a picture's
 * width and height into drawn pixels, how ResizePicture shrinks by keeping each area's darkest
 * colour and enlarges by repeating pixels, and how loading picture bytes onto a Canvas applies
 * that size before the black-and-white points are taken. A load that would exceed the picture
 * limit reports kTooLargeAtSize and leaves the canvas, points and ConversionSource as they were.
 * The size's text form must read back what it writes and reject anything else.
 */
#include "imaging/drawing_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "imaging/builtin_picture.h"
#include "imaging/picture_operations.h"
#include "imaging/tests/ascii_picture.h"

namespace quenlo {
namespace {

using testing::AsciiArt;
using testing::AsciiFromPicture;
using testing::PictureFromAscii;

TEST(SizeToDraw, KeepsTheAspectRatioAndNeverGoesBelowOnePixel) {
  struct Case {
    DrawingSize size;
    int width, height;
    int expectedWidth, expectedHeight;
  };
  // Worked case for FitSize(65, 75) on 130 x 149: the scale is the smaller of 65/130 = 0.5 and
  // 75/149 ≈ 0.503, so the width is 65 and the height 74.5 rounds to 75, which still equals the
  // box.
  const Case cases[] = {
      {DrawingSize(), 130, 149, 130, 149},
      {FitSize(800, 600), 1000, 500, 800, 400},  // width decides
      {FitSize(800, 600), 500, 1000, 300, 600},  // height decides
      {FitSize(100, 100), 10, 5, 100, 50},       // a small picture is enlarged to the box
      {FitSize(65, 75), 130, 149, 65, 75},       // 74.5 rounds up, and still fits the box
      {FitSize(1, 1), 1000, 10, 1, 1},           // 0.01 pixels high is still one pixel
      {ScaleSize(50), 3, 3, 2, 2},               // 1.5 rounds up
      {ScaleSize(1), 10, 10, 1, 1},
      {ScaleSize(250), 4, 2, 10, 5},
      {ScaleSize(50), 0, 0, 0, 0},  // a picture without pixels stays so
      {FitSize(800, 600), 0, 0, 0, 0},
  };
  // Each failure message names the size and the source dimension, so a wrong row in the table can
  // be found.
  for (const Case& c : cases) {
    const PictureSize size = SizeToDraw(c.size, c.width, c.height);
    EXPECT_EQ(size.width, c.expectedWidth) << DrawingSizeText(c.size) << " of " << c.width;
    EXPECT_EQ(size.height, c.expectedHeight) << DrawingSizeText(c.size) << " of " << c.height;
  }
}

TEST(ResizePicture, AHalvingKeepsOnePixelLinesBlackAfterBlackAndWhite) {
  // A one-pixel line on an odd column and one on an even row: picking every other pixel
  // would lose the column; the darkest colour of each area keeps both black.
  // clang-format off
  const AsciiArt cross = {".....#..",
                          ".....#..",
                          "########",
                          ".....#..",
                          ".....#..",
                          ".....#..",
                          ".....#..",
                          ".....#.."};
  // The column at x = 5 falls into halved column 2 and the row at y = 2 into halved row 1, where
  // each 2 x 2 area keeps its darkest pixel.
  const AsciiArt halved = {"..#.",
                           "####",
                           "..#.",
                           "..#."};
  // clang-format on
  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points;
  LoadPictureBytes(canvas, points, PictureFromAscii(cross), 150, -1, ScanOrder::kRows,
                   ScaleSize(50));
  EXPECT_EQ(canvas.Width(), 4);
  EXPECT_EQ(canvas.Height(), 4);
  EXPECT_EQ(AsciiFromPicture(canvas.TakePicture()), halved);
  // Seven points: four along the row plus four down the column, less the pixel they share.
  EXPECT_EQ(points.size(), 7u);
}

TEST(ResizePicture, AReductionKeepsTheDarkestColourOfEachArea) {
  const ColourValue grey = 0x808080, blue = 0xFF0000;
  const DecodedPicture blackAndWhite{2, 1, {kWhite, grey}};
  // Grey sums to 384, below white's 765, so the 2 x 1 to 1 x 1 reduction keeps grey.
  EXPECT_EQ(ResizePicture(blackAndWhite, 1, 1).pixels, std::vector<ColourValue>{grey});
  // Darkest by r + g + b, the sum black and white compares: blue (255) before grey (384).
  const DecodedPicture quarters{4,
                                2,
                                {kWhite, grey, kWhite, kWhite,  //
                                 kWhite, kWhite, blue, kWhite}};
  // The left 2 x 2 area holds one grey among whites and the right one holds one blue, so each half
  // keeps its only non-white pixel.
  EXPECT_EQ(ResizePicture(quarters, 2, 1).pixels, (std::vector<ColourValue>{grey, blue}));

  // Doubling repeats each pixel.
  const DecodedPicture checker{2, 2, {kBlack, kWhite, kWhite, kBlack}};
  // Each source pixel becomes a 2 x 2 block when the width and height are doubled.
  const DecodedPicture doubled = ResizePicture(checker, 4, 4);
  const std::vector<ColourValue> expected = {kBlack, kBlack, kWhite, kWhite,  //
                                             kBlack, kBlack, kWhite, kWhite,  //
                                             kWhite, kWhite, kBlack, kBlack,  //
                                             kWhite, kWhite, kBlack, kBlack};
  EXPECT_EQ(doubled.pixels, expected);
}

// True when the points form one group, each reaching the next through its eight neighbours.
bool Connected(const PointList& points) {
  // An empty list counts as not connected, so a load that extracted nothing fails the check.
  if (points.empty()) return false;
  std::set<std::pair<int, int>> left;
  // The set drops duplicate points and lets each one be removed exactly once as it is reached.
  for (const PixelPoint& point : points) left.insert({point.x, point.y});
  std::vector<std::pair<int, int>> reached = {*left.begin()};
  left.erase(left.begin());
  while (!reached.empty()) {
    const auto [x, y] = reached.back();
    reached.pop_back();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        // erase returns the count removed, so a point is queued only the first time; the centre
        // offset finds nothing because that point has already left the set.
        if (left.erase({x + dx, y + dy})) reached.push_back({x + dx, y + dy});
      }
    }
  }
  return left.empty();
}

TEST(ResizePicture, AOnePixelLineStaysConnectedAtAnyAngleDownToAQuarter) {
  constexpr int kSide = 241;
  constexpr double kPi = 3.14159265358979323846;
  for (const int degrees : {0, 15, 30, 45, 60, 90}) {
    // A mid-grey line one pixel thick through the middle, 200 pixels long, each step to an
    // eight-neighbour (as a drawing program draws it).
    std::vector<ColourValue> pixels(kSide * kSide, kWhite);
    const double dx = std::cos(degrees * kPi / 180), dy = std::sin(degrees * kPi / 180);
    // Dividing by the larger of |dx| and |dy| makes the major axis move exactly one pixel per step
    // while the minor axis rounds, so each step is an eight-neighbour; at 45 degrees steps is 70,
    // giving 141 pixels.
    const int steps = static_cast<int>(100 * std::max(std::abs(dx), std::abs(dy)));
    for (int i = -steps; i <= steps; ++i) {
      const double t = i / std::max(std::abs(dx), std::abs(dy));
      const int x = kSide / 2 + static_cast<int>(std::lround(t * dx));
      const int y = kSide / 2 - static_cast<int>(std::lround(t * dy));
      pixels[y * kSide + x] = 0x606060;
    }
    const PictureBytes file = testing::PictureFromColours(kSide, kSide, pixels);
    for (const int percent : {75, 50, 33, 25}) {
      SCOPED_TRACE(std::to_string(degrees) + " degrees at " + std::to_string(percent) + " %");
      Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
      PointList points;
      LoadPictureBytes(canvas, points, file, 150, -1, ScanOrder::kRows, ScaleSize(percent));
      // Expected width rounds half up: at 33 %, (241 * 33 + 50) / 100 = 8003 / 100 = 80.
      EXPECT_EQ(canvas.Width(), (kSide * percent + 50) / 100);
      EXPECT_TRUE(Connected(points)) << points.size() << " points";
      // Integer arithmetic from left to right: at 25 %, 200 * 25 / 100 * 9 / 10 = 45 points at
      // least.
      EXPECT_GE(static_cast<int>(points.size()), 200 * percent / 100 * 9 / 10);
    }
  }
}

TEST(ResizePicture, RefusesPicturesWithoutPixelsAndSizesTooLargeToHold) {
  const DecodedPicture dot{1, 1, {kBlack}};
  struct Case {
    DecodedPicture picture;
    int width, height;
  };
  const Case cases[] = {
      {DecodedPicture(), 2, 2},
      {dot, 0, 5},
      {dot, 5, -1},
      {dot, 20000, 10000},                     // beyond the picture limit
      {DecodedPicture{2, 2, {kBlack}}, 1, 1},  // pixels do not match the size
  };
  for (const Case& c : cases) {
    const DecodedPicture out = ResizePicture(c.picture, c.width, c.height);
    EXPECT_EQ(out.width, 0) << c.width << "x" << c.height;
    // Every refusal yields a width of 0 and no pixels rather than a partial picture.
    EXPECT_TRUE(out.pixels.empty());
  }
}

TEST(DrawingSizeLoading, TheCanvasTakesTheNewSizeAndUnreadableBytesLoadAsAtOwnSize) {
  const PictureBytes file = PictureFromAscii({"#...", "....", "....", "...."});
  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points;
  // Fitting 4 x 4 within 40 x 20 scales by 5, giving a 20 x 20 canvas on which the corner pixel
  // covers 5 x 5.
  LoadPictureBytes(canvas, points, file, 150, -1, ScanOrder::kColumns, FitSize(40, 20));
  EXPECT_EQ(canvas.Width(), 20);
  EXPECT_EQ(canvas.Height(), 20);
  EXPECT_EQ(points.size(), 25u);  // the corner pixel, five times as wide and as high

  // Bytes that cannot be read load at their own size: the canvas ends with width 0 and the earlier
  // 25 points are cleared.
  LoadPictureBytes(canvas, points, {'n', 'o'}, 150, 0, ScanOrder::kRows, FitSize(40, 20));
  EXPECT_EQ(canvas.Width(), 0);
  EXPECT_TRUE(points.empty());

  // The built-in picture at half size gets a canvas of its own new size.
  ShowFirstPicture(canvas, points, 150, ScaleSize(50));
  EXPECT_EQ(canvas.Width(), 65);
  EXPECT_EQ(canvas.Height(), 75);
  EXPECT_FALSE(points.empty());
}

TEST(DrawingSizeLoading, ASizeOverThePictureLimitKeepsThePictureAndSaysSo) {
  const PictureBytes square = PictureFromAscii({"#.", ".#"});
  const PictureBytes large =
      testing::PictureFromColours(1000, 1000, std::vector<ColourValue>(1000 * 1000, 0x808080));
  const struct {
    const char* name;
    PictureBytes file;
    DrawingSize size;
    LoadFailure failure;
  } cases[] = {
      {"2 x 2 fitted within 10000 x 10000", square, FitSize(10000, 10000),
       LoadFailure::kTooLargeAtSize},
      {"1000 x 1000 at 1000 %", large, ScaleSize(1000), LoadFailure::kTooLargeAtSize},
      {"2 x 2 fitted within 10000 x 100: 100 x 100", square, FitSize(10000, 100),
       LoadFailure::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
    PointList points;
    // The first load of the square sets the state that a refused load must leave untouched.
    ASSERT_EQ(TryLoadPictureBytes(canvas, points, square, 150, 0, ScanOrder::kRows),
              LoadFailure::kNone);
    const PictureBytes before = canvas.TakePicture();
    const PointList pointsBefore = points;
    // The source is checked after the failed load to show that kTooLargeAtSize does not replace
    // the bytes it holds.
    ConversionSource source{before, 150, 0};
    EXPECT_EQ(
        TryLoadPictureBytes(canvas, points, c.file, 150, 0, ScanOrder::kRows, c.size, &source),
        c.failure);
    if (c.failure == LoadFailure::kNone) {
      // Fitting 2 x 2 within 10000 x 100 scales by 50, so the height decides and the canvas is 100
      // x 100.
      EXPECT_EQ(canvas.Width(), 100);
      continue;
    }
    EXPECT_EQ(canvas.Width(), 2);
    EXPECT_EQ(canvas.TakePicture(), before);
    EXPECT_EQ(points, pointsBefore);
    EXPECT_EQ(source.original, before);
  }

  // The built-in picture (130 x 149) as start-up shows it.
  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points = {{1, 1}};
  // Fitting 130 x 149 within 10000 x 10000 scales by about 67, which passes the picture limit, so
  // the canvas keeps its form size and the points keep their marker.
  EXPECT_EQ(ShowFirstPicture(canvas, points, 150, FitSize(10000, 10000)),
            LoadFailure::kTooLargeAtSize);
  EXPECT_EQ(canvas.Width(), kFormCanvasWidth);
  EXPECT_EQ(points, PointList({{1, 1}}));
  // Within 10000 x 300, the height decides (300 / 149) and the canvas becomes 300 high.
  EXPECT_EQ(ShowFirstPicture(canvas, points, 150, FitSize(10000, 300)), LoadFailure::kNone);
  EXPECT_EQ(canvas.Height(), 300);
}

TEST(DrawingSizeText, ReadsWhatItWritesAndRefusesTheRest) {
  for (const DrawingSize& size : {DrawingSize(), FitSize(800, 600), ScaleSize(50)}) {
    // The target starts at ScaleSize(7), so a parse that leaves it untouched fails the round trip
    // unless the written size happens to be that one.
    DrawingSize read = ScaleSize(7);
    ASSERT_TRUE(ParseDrawingSizeText(DrawingSizeText(size), read)) << DrawingSizeText(size);
    EXPECT_EQ(read, size);
  }
  struct Case {
    const char* text;
    bool fit;  // else scale
    bool accepted;
  };
  // Fit accepts each side from 1 to 10000 with x or X and nothing else around it; scale accepts 1
  // to 1000, with an optional trailing %.
  const Case values[] = {
      {"800x600", true, true},  {"800X600", true, true}, {"1x10000", true, true},
      {"0x600", true, false},   {"800x", true, false},   {"x600", true, false},
      {"10001x5", true, false}, {"-5x5", true, false},   {"+5x5", true, false},
      {" 5x5", true, false},    {"5x5x5", true, false},  {"", true, false},
      {"50", false, true},      {"50%", false, true},    {"1000", false, true},
      {"0", false, false},      {"1001", false, false},  {"5.5", false, false},
      {"%", false, false},      {"abc", false, false},   {"99999999999", false, false},
  };
  for (const Case& c : values) {
    DrawingSize size;
    const bool accepted = c.fit ? ParseFitText(c.text, size) : ParseScaleText(c.text, size);
    EXPECT_EQ(accepted, c.accepted) << "'" << c.text << "'";
    if (!accepted) {
      // A refused text must leave the default own size as it was.
      EXPECT_TRUE(size.IsOwnSize()) << "'" << c.text << "' changed the size";
    }
  }
  // The whole-text parser rejects a bare kind, an out-of-range value, a trailing space and a wrong
  // case, and keeps the previous size.
  for (const char* text : {"fit", "scale", "fit 0x1", "scale 0", "own ", "Own", "huge"}) {
    DrawingSize size = ScaleSize(7);
    EXPECT_FALSE(ParseDrawingSizeText(text, size)) << text;
    EXPECT_EQ(size, ScaleSize(7));
  }
}

}  // namespace
}  // namespace quenlo
