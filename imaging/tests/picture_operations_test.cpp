/*
 * Replaces the global allocation functions so that a test can make every block above a chosen size
 * fail. It then checks the canvas operations: loading picture bytes or files onto a Canvas with a
 * threshold, a strength and a ScanOrder; the Try variants, which report a LoadFailure and leave
 * canvas and points alone; and the buttons for black and white, inversion and thinning. Loading
 * with a ConversionSource records the original picture, which BlackAndWhiteButton converts again
 * only when threshold or strength differ from the recorded ones. Most tests also check that the
 * PointList equals the canvas's black pixels.
 */
#include "imaging/picture_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "imaging/builtin_picture.h"
#include "imaging/convert_and_extract.h"
#include "imaging/tests/ascii_picture.h"

namespace {

// Blocks larger than this many bytes are refused (0: none), as a 32-bit program's used-up
// address space refuses them.
std::size_t gRefuseAbove = 0;

// Backs all four replaced operator new forms in this test program, so setting gRefuseAbove makes
// any large allocation in the code under test throw std::bad_alloc.
void* Allocate(std::size_t size) {
  if (gRefuseAbove != 0 && size > gRefuseAbove) throw std::bad_alloc();
  // A zero-byte request asks malloc for one byte, because malloc(0) may return null, which would
  // be thrown as a failure although operator new must succeed for size 0.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Every delete form, the sized ones included, hands the block to free, matching the malloc in
// Allocate.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace quenlo {
namespace {

using testing::AsciiArt;
using testing::AsciiFromPicture;
using testing::BlackPixelsOf;
using testing::PictureFromAscii;

// RowOrderLess and ColumnOrderLess come from the ascii_picture helpers; std::is_sorted accepts
// equal neighbours, so these check order and not uniqueness.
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

// Loads the same file twice, at threshold 150 and strength 0, once in each scan order. Both
// canvases start at the form size and must end at the picture's 10 x 6.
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
  // The points are also compared by content, because the isolated dot is the only removal at
  // strength 0 and both orders keep the same pixels.
  EXPECT_TRUE(InColumnOrder(columnPoints)) << testing::Describe(columnPoints);
  EXPECT_TRUE(InRowOrder(rowPoints)) << testing::Describe(rowPoints);
  EXPECT_EQ(rowPoints, BlackPixelsOf(rows.TakePicture()));
  // Sorting the column-order points into row order must give exactly the row-order list.
  std::sort(columnPoints.begin(), columnPoints.end(), testing::RowOrderLess);
  EXPECT_EQ(columnPoints, rowPoints);
}

TEST(LoadPicture, ANameThatIsNoReadablePictureLeavesAnEmptyCanvas) {
  // None of these three names reads as a picture: an empty one, a missing file, and one holding
  // two names with line breaks.
  const std::string notPictures[] = {"", "/nonexistent/picture.png", "a.png\r\nb.png\r\n"};
  for (const std::string& path : notPictures) {
    Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
    // The list starts non-empty, so the test shows that a failed load clears it rather than
    // leaving it alone.
    PointList points = {{1, 1}};
    LoadPictureFile(canvas, points, path, 150, 0, ScanOrder::kColumns);
    EXPECT_EQ(canvas.Width(), 0) << path;
    EXPECT_EQ(canvas.Height(), 0);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(BlackPixelsOf(canvas.TakePicture()).empty());
  }
  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points = {{1, 1}};
  // The byte-loading path behaves the same: unloadable bytes also leave a zero-size canvas and no
  // points.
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
  // Empty input and foreign bytes count as kNotAPicture, while a picture cut off inside its
  // headers counts as kDamaged.
  const Case cases[] = {
      {{}, LoadFailure::kNotAPicture},
      {{'n', 'o', 'p', 'e'}, LoadFailure::kNotAPicture},
      {damaged, LoadFailure::kDamaged},
  };
  for (const Case& c : cases) {
    Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
    PointList points;
    // Each case starts from a successful load, so "changes nothing" is measured against a real
    // picture and real points rather than an empty canvas.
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
  // Unlike LoadPictureFile, the Try variant leaves a canvas at its form size and keeps the given
  // points when the file cannot be read.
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
  // Each step differs from the settings before it (150/0 from the load, then 60/0, 150/0, 150/1,
  // 60/1), so every press converts the original recorded in source rather than the current canvas.
  const struct {
    std::int32_t threshold, strength;
  } steps[] = {{60, 0}, {150, 0}, {150, 1}, {60, 1}};
  for (const auto& [threshold, strength] : steps) {
    BlackAndWhiteButton(canvas, points, threshold, strength, &source);
    // The result, picture and points together, must match a fresh load at the same settings.
    EXPECT_EQ(std::make_pair(canvas.TakePicture(), points), loaded(threshold, strength))
        << threshold << ", " << strength;
  }

  // Unchanged settings convert the canvas as it is: after an inversion, its inverted picture.
  InvertButton(canvas, points, 1);
  PictureBytes inverted = canvas.TakePicture();
  // 60 and 1 are the settings of the last step, so this press converts the inverted canvas as it
  // stands instead of the original.
  BlackAndWhiteButton(canvas, points, 60, 1, &source);
  PointList expected;
  EXPECT_EQ(canvas.TakePicture(),
            ConvertAndExtractPoints(inverted, 60, 1, expected, ScanOrder::kRows));
  EXPECT_EQ(points, expected);
}

// The bar colour 0x505050 has a channel mean of 80: black at threshold 150 but white at 60. So
// reconverting the original at 60 gives a picture different from the inverted or thinned one.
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
    ASSERT_EQ(
        TryLoadPictureBytes(canvas, points, file, 150, 0, ScanOrder::kRows, DrawingSize(), &source),
        LoadFailure::kNone);
    if (c.step == Step::kInvert) {
      InvertButton(canvas, points, 0);
    } else {
      ThinButton(canvas, points, PumpEvents());
    }
    const PictureBytes afterStep = canvas.TakePicture();
    // Guards that inversion or thinning actually changed the canvas, otherwise keeping and
    // reconverting could not be told apart.
    ASSERT_NE(afterStep, loaded(150));
    BlackAndWhiteButton(canvas, points, c.threshold, 0, &source);
    if (c.stepKept) {
      EXPECT_EQ(canvas.TakePicture(), afterStep);
    } else {
      EXPECT_EQ(canvas.TakePicture(), loaded(c.threshold));
    }
    // Whichever path was taken, the points are the black pixels of what is on the canvas.
    EXPECT_EQ(points, BlackPixelsOf(canvas.TakePicture()));
  }
}

TEST(Buttons, AStepWithoutMemoryLeavesPictureAndPointsAsTheyWere) {
  // 300 x 200 with grey bars three pixels wide: a canvas BMP of 180 KB.
  std::vector<ColourValue> pixels(300 * 200, kWhite);
  for (int y = 20; y < 180; y += 20) {
    for (int x = 10; x < 290; ++x) {
      for (int dy = 0; dy < 3; ++dy) pixels[(y + dy) * 300 + x] = 0x404040;
    }
  }
  const PictureBytes file = testing::PictureFromColours(300, 200, pixels);
  enum class Button { kBlackAndWhite, kBlackAndWhiteNewValues, kInvert, kThin };
  const auto press = [](Button button, Canvas& canvas, PointList& points,
                        ConversionSource& source) {
    switch (button) {
      case Button::kBlackAndWhite:
        return BlackAndWhiteButton(canvas, points, 150, 0, &source);
      case Button::kBlackAndWhiteNewValues:
        // A threshold and strength different from the loaded 150/0, so this press reconverts the
        // recorded original.
        return BlackAndWhiteButton(canvas, points, 100, 1, &source);
      case Button::kInvert:
        return InvertButton(canvas, points, 0);
      case Button::kThin:
        return ThinButton(canvas, points, PumpEvents());
    }
    // Reached only for a value outside the four enumerators.
    return false;
  };
  for (const Button button :
       {Button::kBlackAndWhite, Button::kBlackAndWhiteNewValues, Button::kInvert, Button::kThin}) {
    SCOPED_TRACE("button " + std::to_string(static_cast<int>(button)));
    Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
    PointList points;
    ConversionSource source;
    ASSERT_EQ(
        TryLoadPictureBytes(canvas, points, file, 150, 0, ScanOrder::kRows, DrawingSize(), &source),
        LoadFailure::kNone);
    const PictureBytes loaded = canvas.TakePicture();
    const PointList loadedPoints = points;
    // Kept so that a failed press can be checked to have left the recorded original and threshold
    // as well.
    const ConversionSource loadedSource = source;
    // Without any limit the press must succeed; its picture and points are what a successful
    // limited press must give.
    ASSERT_TRUE(press(button, canvas, points, source));
    const PictureBytes done = canvas.TakePicture();
    const PointList donePoints = points;
    // From refusing nearly everything to refusing nothing: each limit stops the step at
    // another place, or not at all.
    int failed = 0, succeeded = 0;
    // 180u << 10 is 184320 bytes, just above the 300 x 200 x 3 = 180000 pixel bytes of the canvas
    // BMP. The other limits lie on both sides of it.
    for (const std::size_t limit :
         {1u << 12, 1u << 16, 1u << 17, 180u << 10, 1u << 18, 1u << 19, 1u << 20, 1u << 26}) {
      SCOPED_TRACE("blocks over " + std::to_string(limit) + " bytes refused");
      // The canvas is rebuilt and the file reloaded, with points and source, so each limit starts
      // from the same state.
      canvas = Canvas(kFormCanvasWidth, kFormCanvasHeight);
      ASSERT_EQ(TryLoadPictureBytes(canvas, points, file, 150, 0, ScanOrder::kRows, DrawingSize(),
                                    &source),
                LoadFailure::kNone);
      gRefuseAbove = limit;
      const bool pressed = press(button, canvas, points, source);
      // The limit is lifted before any check, so the test framework's own allocations are never
      // refused.
      gRefuseAbove = 0;
      (pressed ? succeeded : failed) += 1;
      // A press is all or nothing: success gives exactly the unlimited result, and failure leaves
      // the loaded picture and points.
      EXPECT_EQ(canvas.TakePicture(), pressed ? done : loaded);
      EXPECT_EQ(points, pressed ? donePoints : loadedPoints);
      EXPECT_EQ(canvas.Width(), 300);
      if (!pressed) {
        EXPECT_EQ(source.original, loadedSource.original);
        EXPECT_EQ(source.threshold, loadedSource.threshold);
      }
    }
    // Both counts must be positive, so the limits exercise both the failing path and the
    // succeeding path of every button.
    EXPECT_GT(failed, 0);
    EXPECT_GT(succeeded, 0);
  }
}

TEST(Buttons, BlackAndWhiteAndInversionCollectInRowOrder) {
  const PictureBytes file = PictureFromAscii(kDrawing, 24, kDrawingColours);
  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points;
  // Strength -1 removes nothing, so all 8 black pixels are kept: the 2 x 2 grey block, the three
  // red pixels and the dot.
  LoadPictureBytes(canvas, points, file, 150, -1, ScanOrder::kColumns);
  ASSERT_TRUE(InColumnOrder(points));

  // Called without a source. Although the points were loaded in column order, the button collects
  // them in row order.
  BlackAndWhiteButton(canvas, points, 150, -1);
  EXPECT_TRUE(InRowOrder(points));
  EXPECT_EQ(points.size(), 8u);  // the dot survives a negative strength

  InvertButton(canvas, points, -1);
  EXPECT_TRUE(InRowOrder(points));
  // The canvas is 10 x 6 = 60 pixels; inverting the 8 black ones leaves 52 black, and strength -1
  // removes none of them.
  EXPECT_EQ(points.size(), 60u - 8u);  // the former white pixels
  EXPECT_EQ(points, BlackPixelsOf(canvas.TakePicture()));
}

TEST(Buttons, TwoInversionsDoNotRestoreRemovedDots) {
  // After the first inversion the hole is an isolated black dot, which extraction removes;
  // the second inversion turns it black.
  const AsciiArt picture = {".......", ".#####.", ".#####.", ".##.##.",
                            ".#####.", ".#####.", "......."};
  // The canvas is created at the picture's 7 x 7 size, and SetPicture puts the picture on it
  // directly, without loading.
  Canvas canvas(7, 7);
  canvas.SetPicture(PictureFromAscii(picture));
  PointList points;
  InvertButton(canvas, points, 0);
  InvertButton(canvas, points, 0);
  const AsciiArt twice = {".......", ".#####.", ".#####.", ".#####.",
                          ".#####.", ".#####.", "......."};
  EXPECT_EQ(AsciiFromPicture(canvas.TakePicture()), twice);
  // The 5 x 5 block, hole included, gives 25 points. The border that turned black at the first
  // inversion is white again.
  EXPECT_EQ(points.size(), 25u);
}

TEST(Buttons, ThinningLeavesTheBlackPixelsOfTheThinnedPicture) {
  // The bar covers x 2..6 on rows 2 and 3, and thinning leaves only the middle three pixels of row
  // 3.
  Canvas canvas(9, 7);
  canvas.SetPicture(PictureFromAscii(
      {".........", ".........", "..#####..", "..#####..", ".........", ".........", "........."}));
  PointList points;
  int pumps = 0;
  // The callback only counts its calls, so the test can check how often the thinning pump is
  // called.
  ThinButton(canvas, points, [&pumps] { ++pumps; });
  EXPECT_EQ(points, (PointList{{3, 3}, {4, 3}, {5, 3}}));
  EXPECT_EQ(BlackPixelsOf(canvas.TakePicture()), points);
  EXPECT_EQ(pumps, 2 * (5 + 7));
}

TEST(FirstPicture, ShowsTheBuiltInPictureOnTheUnchangedCanvas) {
  DecodedPicture builtin;
  const PictureBytes jpeg = BuiltinPicture();
  // The built-in picture is a JPEG that decodes to 130 x 149.
  ASSERT_TRUE(DecodePicture(jpeg.data(), jpeg.size(), builtin));
  EXPECT_EQ(builtin.width, 130);
  EXPECT_EQ(builtin.height, 149);

  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points;
  // Unlike a file load, the first picture keeps the canvas at its form size, and every black pixel
  // lies inside the picture's 130 x 149 area.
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
