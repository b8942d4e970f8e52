#include "imaging/picture_operations.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "imaging/builtin_picture.h"
#include "imaging/convert_and_extract.h"
#include "imaging/tests/ascii_picture.h"

namespace quenlo {
namespace {

using testing::AsciiArt;
using testing::AsciiFromPicture;
using testing::BlackPixelsOf;
using testing::PictureFromAscii;

bool InRowOrder(const PointList& points) {
  return std::is_sorted(points.begin(), points.end(), testing::RowOrderLess);
}

bool InColumnOrder(const PointList& points) {
  return std::is_sorted(points.begin(), points.end(), testing::ColumnOrderLess);
}

// A grey-and-colour drawing that black and white turns into two strokes and a dot.
// clang-format off
const AsciiArt kDrawing = {"..........",
                           ".gg....r..",
                           ".gg....r..",
                           ".......r..",
                           "....d.....",
                           ".........."};
// clang-format on
const std::map<char, ColourValue> kDrawingColours = {
    {'g', 0x505050}, {'r', 0x000080}, {'d', 0x202020}};

TEST(LoadPicture, SizesTheCanvasToThePictureAndExtractsInTheChosenOrder) {
  const PictureBytes file = PictureFromAscii(kDrawing, 24, kDrawingColours);
  Canvas columns(kFormCanvasWidth, kFormCanvasHeight);
  Canvas rows(kFormCanvasWidth, kFormCanvasHeight);
  PointList columnPoints;
  PointList rowPoints;
  LoadPictureBytes(columns, columnPoints, file, 150, 0, ScanOrder::kColumns);
  LoadPictureBytes(rows, rowPoints, file, 150, 0, ScanOrder::kRows);

  EXPECT_EQ(columns.Width(), 10);
  EXPECT_EQ(columns.Height(), 6);
  // clang-format off
  const AsciiArt expected = {"..........",
                             ".##....#..",
                             ".##....#..",
                             ".......#..",
                             "..........",  // the dot is removed at strength 0
                             ".........."};
  // clang-format on
  EXPECT_EQ(AsciiFromPicture(columns.TakePicture()), expected);
  EXPECT_TRUE(InColumnOrder(columnPoints)) << testing::Describe(columnPoints);
  EXPECT_TRUE(InRowOrder(rowPoints)) << testing::Describe(rowPoints);
  EXPECT_EQ(rowPoints, BlackPixelsOf(rows.TakePicture()));
  std::sort(columnPoints.begin(), columnPoints.end(), testing::RowOrderLess);
  EXPECT_EQ(columnPoints, rowPoints);
}

TEST(LoadPicture, ANameThatIsNoReadablePictureLeavesAnEmptyCanvas) {
  const std::string notPictures[] = {"", "/nonexistent/picture.png", "a.png\r\nb.png\r\n"};
  for (const std::string& path : notPictures) {
    Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
    PointList points = {{1, 1}};
    LoadPictureFile(canvas, points, path, 150, 0, ScanOrder::kColumns);
    EXPECT_EQ(canvas.Width(), 0) << path;
    EXPECT_EQ(canvas.Height(), 0);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(BlackPixelsOf(canvas.TakePicture()).empty());
  }
  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points = {{1, 1}};
  LoadPictureBytes(canvas, points, {'n', 'o', 'p', 'e'}, 150, 0, ScanOrder::kRows);
  EXPECT_EQ(canvas.Width(), 0);
  EXPECT_TRUE(points.empty());
}

TEST(TryLoadPicture, AFileThatIsNoPictureChangesNothingAndSaysWhy) {
  const PictureBytes file = PictureFromAscii(kDrawing, 24, kDrawingColours);
  PictureBytes damaged = file;
  damaged.resize(40);  // the headers cut short
  struct Case {
    std::vector<std::uint8_t> bytes;
    LoadFailure failure;
  };
  const Case cases[] = {
      {{}, LoadFailure::kNotAPicture},
      {{'n', 'o', 'p', 'e'}, LoadFailure::kNotAPicture},
      {damaged, LoadFailure::kDamaged},
  };
  for (const Case& c : cases) {
    Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
    PointList points;
    ASSERT_EQ(TryLoadPictureBytes(canvas, points, file, 150, 0, ScanOrder::kRows),
              LoadFailure::kNone);
    const PictureBytes before = canvas.TakePicture();
    const PointList pointsBefore = points;
    EXPECT_EQ(TryLoadPictureBytes(canvas, points, c.bytes, 150, 0, ScanOrder::kRows), c.failure);
    EXPECT_EQ(canvas.TakePicture(), before);
    EXPECT_EQ(points, pointsBefore);
  }
  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points = {{1, 1}};
  EXPECT_EQ(
      TryLoadPictureFile(canvas, points, "/nonexistent/picture.png", 150, 0, ScanOrder::kRows),
      LoadFailure::kUnreadable);
  EXPECT_EQ(points, PointList({{1, 1}}));
  EXPECT_EQ(canvas.Width(), kFormCanvasWidth);
}

TEST(Buttons, BlackAndWhiteWithNewSettingsConvertsTheLoadedOriginalAgain) {
  const PictureBytes file = PictureFromAscii(kDrawing, 24, kDrawingColours);
  // What loading the file gives at a threshold and strength, in the button's row order.
  const auto loaded = [&](std::int32_t threshold, std::int32_t strength) {
    Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
    PointList points;
    LoadPictureBytes(canvas, points, file, threshold, strength, ScanOrder::kRows);
    return std::make_pair(canvas.TakePicture(), points);
  };
  // At 60 the grey strokes turn white; at strength 1 the lone dot stays.
  ASSERT_NE(loaded(60, 0).second, loaded(150, 0).second);
  ASSERT_NE(loaded(150, 1).second, loaded(150, 0).second);

  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points;
  ConversionSource source;
  ASSERT_EQ(TryLoadPictureBytes(canvas, points, file, 150, 0, ScanOrder::kColumns, DrawingSize(),
                                &source),
            LoadFailure::kNone);
  const struct {
    std::int32_t threshold, strength;
  } steps[] = {{60, 0}, {150, 0}, {150, 1}, {60, 1}};
  for (const auto& [threshold, strength] : steps) {
    BlackAndWhiteButton(canvas, points, threshold, strength, &source);
    EXPECT_EQ(std::make_pair(canvas.TakePicture(), points), loaded(threshold, strength))
        << threshold << ", " << strength;
  }

  // Unchanged settings convert the canvas as it is: after an inversion, its inverted picture.
  InvertButton(canvas, points, 1);
  PictureBytes inverted = canvas.TakePicture();
  BlackAndWhiteButton(canvas, points, 60, 1, &source);
  PointList expected;
  EXPECT_EQ(canvas.TakePicture(),
            ConvertAndExtractPoints(inverted, 60, 1, expected, ScanOrder::kRows));
  EXPECT_EQ(points, expected);
}

TEST(Buttons, BlackAndWhiteKeepsInversionAndThinningOnlyWithUnchangedValues) {
  // A thick bar, which thinning turns into a line; grey enough to vanish at threshold 60.
  const PictureBytes file = PictureFromAscii(
      {".........", ".........", "..ggggg..", "..ggggg..", "..ggggg..", ".........", "........."},
      24, kDrawingColours);
  const auto loaded = [&](std::int32_t threshold) {
    Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
    PointList points;
    LoadPictureBytes(canvas, points, file, threshold, 0, ScanOrder::kRows);
    return canvas.TakePicture();
  };
  enum class Step { kInvert, kThin };
  const struct {
    Step step;
    std::int32_t threshold;  // 黑白's after the step; loaded at 150
    bool stepKept;           // else the loaded picture is converted again
  } cases[] = {
      {Step::kInvert, 150, true},
      {Step::kInvert, 60, false},
      {Step::kThin, 150, true},
      {Step::kThin, 60, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.step == Step::kInvert ? "反色" : "细化") + " then 黑白 at " +
                 std::to_string(c.threshold));
    Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
    PointList points;
    ConversionSource source;
    ASSERT_EQ(TryLoadPictureBytes(canvas, points, file, 150, 0, ScanOrder::kRows, DrawingSize(),
                                  &source),
              LoadFailure::kNone);
    if (c.step == Step::kInvert) {
      InvertButton(canvas, points, 0);
    } else {
      ThinButton(canvas, points, PumpEvents());
    }
    const PictureBytes afterStep = canvas.TakePicture();
    ASSERT_NE(afterStep, loaded(150));
    BlackAndWhiteButton(canvas, points, c.threshold, 0, &source);
    if (c.stepKept) {
      EXPECT_EQ(canvas.TakePicture(), afterStep);
    } else {
      EXPECT_EQ(canvas.TakePicture(), loaded(c.threshold));
    }
    EXPECT_EQ(points, BlackPixelsOf(canvas.TakePicture()));
  }
}

TEST(Buttons, BlackAndWhiteAndInversionCollectInRowOrder) {
  const PictureBytes file = PictureFromAscii(kDrawing, 24, kDrawingColours);
  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points;
  LoadPictureBytes(canvas, points, file, 150, -1, ScanOrder::kColumns);
  ASSERT_TRUE(InColumnOrder(points));

  BlackAndWhiteButton(canvas, points, 150, -1);
  EXPECT_TRUE(InRowOrder(points));
  EXPECT_EQ(points.size(), 8u);  // the dot survives a negative strength

  InvertButton(canvas, points, -1);
  EXPECT_TRUE(InRowOrder(points));
  EXPECT_EQ(points.size(), 60u - 8u);  // the former white pixels
  EXPECT_EQ(points, BlackPixelsOf(canvas.TakePicture()));
}

TEST(Buttons, TwoInversionsDoNotRestoreRemovedDots) {
  // After the first inversion the hole is an isolated black dot, which extraction removes;
  // the second inversion turns it black.
  const AsciiArt picture = {".......", ".#####.", ".#####.", ".##.##.",
                            ".#####.", ".#####.", "......."};
  Canvas canvas(7, 7);
  canvas.SetPicture(PictureFromAscii(picture));
  PointList points;
  InvertButton(canvas, points, 0);
  InvertButton(canvas, points, 0);
  const AsciiArt twice = {".......", ".#####.", ".#####.", ".#####.",
                          ".#####.", ".#####.", "......."};
  EXPECT_EQ(AsciiFromPicture(canvas.TakePicture()), twice);
  EXPECT_EQ(points.size(), 25u);
}

TEST(Buttons, ThinningLeavesTheBlackPixelsOfTheThinnedPicture) {
  Canvas canvas(9, 7);
  canvas.SetPicture(PictureFromAscii(
      {".........", ".........", "..#####..", "..#####..", ".........", ".........", "........."}));
  PointList points;
  int pumps = 0;
  ThinButton(canvas, points, [&pumps] { ++pumps; });
  EXPECT_EQ(points, (PointList{{3, 3}, {4, 3}, {5, 3}}));
  EXPECT_EQ(BlackPixelsOf(canvas.TakePicture()), points);
  EXPECT_EQ(pumps, 2 * (5 + 7));
}

TEST(FirstPicture, ShowsTheBuiltInPictureOnTheUnchangedCanvas) {
  DecodedPicture builtin;
  const PictureBytes jpeg = BuiltinPicture();
  ASSERT_TRUE(DecodePicture(jpeg.data(), jpeg.size(), builtin));
  EXPECT_EQ(builtin.width, 130);
  EXPECT_EQ(builtin.height, 149);

  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points;
  ShowFirstPicture(canvas, points, 150);
  EXPECT_EQ(canvas.Width(), kFormCanvasWidth);
  EXPECT_EQ(canvas.Height(), kFormCanvasHeight);
  EXPECT_TRUE(InRowOrder(points));
  EXPECT_GT(points.size(), 1000u);
  for (const PixelPoint& point : points) {
    ASSERT_LT(point.x, 130);
    ASSERT_LT(point.y, 149);
  }
  EXPECT_EQ(points, BlackPixelsOf(canvas.TakePicture()));
}

}  // namespace
}  // namespace quenlo
