// The pipeline's invariants on real pictures (made by make_real_pictures.sh before this test
// runs) and on the built-in picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "imaging/black_and_white.h"
#include "imaging/builtin_picture.h"
#include "imaging/convert_and_extract.h"
#include "imaging/picture_operations.h"
#include "imaging/point_extraction.h"
#include "imaging/tests/ascii_picture.h"
#include "imaging/thinning.h"

namespace quenlo {
namespace {

using testing::BlackPixelsOf;

// A picture named for the failure messages, in the bytes the canvas holds after SetPicture.
struct RealPicture {
  std::string name;
  PictureBytes canvasPicture;  // as picture loading leaves it on the canvas before conversion
};

// Reads four files from QUENLO_REAL_PICTURES_DIR, sizes a canvas to each with PictureSizeOfBytes,
// and takes the canvas's bytes. The built-in picture is added last, on a canvas of the form size.
std::vector<RealPicture> LoadRealPictures() {
  std::vector<RealPicture> pictures;
  const std::filesystem::path dir = QUENLO_REAL_PICTURES_DIR;
  for (const char* name : {"wizard.png", "logo.jpg", "rose.gif", "disc.bmp"}) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(dir / name);
    const PictureSize size = PictureSizeOfBytes(bytes);
    Canvas canvas(size.width, size.height);
    canvas.SetPicture(bytes);
    pictures.push_back({name, canvas.TakePicture()});
    // The check comes after the push, so a missing or unreadable file, which gives width 0, is
    // reported but still adds an entry.
    EXPECT_GT(size.width, 0) << "missing or unreadable: " << (dir / name);
  }
  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  canvas.SetPicture(BuiltinPicture());
  pictures.push_back({"built-in", canvas.TakePicture()});
  return pictures;
}

// Takes the list by value and returns it sorted into row order, leaving the caller's list as it
// was.
PointList Sorted(PointList points) {
  std::sort(points.begin(), points.end(), testing::RowOrderLess);
  return points;
}

TEST(RealPictures, ExtractedPointsAreExactlyTheBlackPixelsLeft) {
  for (const RealPicture& picture : LoadRealPictures()) {
    for (std::int32_t threshold : {100, 150, 200}) {
      const PictureBytes blackAndWhite = ToBlackAndWhite(picture.canvasPicture, threshold);
      // Converting an already black and white picture at the same threshold must change nothing.
      EXPECT_EQ(ToBlackAndWhite(blackAndWhite, threshold), blackAndWhite);
      for (std::int32_t strength : {-1, 0, 1, 3}) {
        for (ScanOrder order : {ScanOrder::kRows, ScanOrder::kColumns}) {
          SCOPED_TRACE(::testing::Message()
                       << picture.name << " threshold " << threshold << " strength " << strength);
          PointList points;
          const PictureBytes cleaned = ExtractPoints(blackAndWhite, strength, points, order);
          const PointList black = BlackPixelsOf(cleaned);
          // Column-order points are sorted before comparing, because BlackPixelsOf lists in row
          // order.
          EXPECT_EQ(order == ScanOrder::kRows ? points : Sorted(points), black);
          if (strength < 0) {
            // A negative strength removes nothing, so the cleaned picture keeps the exact bytes of
            // the converted one.
            EXPECT_EQ(cleaned, blackAndWhite);
          }
        }
      }
    }
  }
}

TEST(RealPictures, ConversionAndExtractionInOneGoMatchTheTwoSteps) {
  for (const RealPicture& picture : LoadRealPictures()) {
    // Thresholds 0 and 255 add the extremes to the combinations checked against the two-step
    // result.
    for (std::int32_t threshold : {0, 100, 150, 200, 255}) {
      const PictureBytes blackAndWhite = ToBlackAndWhite(picture.canvasPicture, threshold);
      for (std::int32_t strength : {-1, 0, 1, 3, 8}) {
        for (ScanOrder order : {ScanOrder::kRows, ScanOrder::kColumns}) {
          SCOPED_TRACE(::testing::Message()
                       << picture.name << " threshold " << threshold << " strength " << strength
                       << " order " << (order == ScanOrder::kRows ? "rows" : "columns"));
          PointList expectedPoints;
          const PictureBytes expected =
              ExtractPoints(blackAndWhite, strength, expectedPoints, order);
          PointList points;
          EXPECT_EQ(
              ConvertAndExtractPoints(picture.canvasPicture, threshold, strength, points, order),
              expected);
          EXPECT_EQ(points, expectedPoints);
          // The copy is moved into the overload that takes the picture by value, so
          // picture.canvasPicture stays intact for later iterations.
          PictureBytes handedOver = picture.canvasPicture;
          EXPECT_EQ(
              ConvertAndExtractPoints(std::move(handedOver), threshold, strength, points, order),
              expected);
          EXPECT_EQ(points, expectedPoints);
        }
      }
    }
  }
}

TEST(RealPictures, ThinningRemovesOnlyAndMatchesThePlainSweep) {
  for (const RealPicture& picture : LoadRealPictures()) {
    SCOPED_TRACE(picture.name);
    PointList points;
    // Thinning starts from the canvas picture converted at 150 and cleaned at strength 0, with its
    // points collected in row order.
    const PictureBytes blackAndWhite =
        ExtractPoints(ToBlackAndWhite(picture.canvasPicture, 150), 0, points, ScanOrder::kRows);

    PictureBytes input = blackAndWhite;
    PointList thinnedPoints;
    int pumps = 0;
    const PictureBytes thinned = ThinLines(input, thinnedPoints, [&pumps] { ++pumps; });
    EXPECT_EQ(thinnedPoints, BlackPixelsOf(thinned));
    // Strictly fewer points: every real picture here has some stroke that thinning must thin.
    EXPECT_LT(thinnedPoints.size(), points.size());
    // std::includes needs both ranges sorted by RowOrderLess. The points come from a row-order
    // extraction, and the thinned points equal BlackPixelsOf, which lists them in row order.
    EXPECT_TRUE(std::includes(points.begin(), points.end(), thinnedPoints.begin(),
                              thinnedPoints.end(), testing::RowOrderLess))
        << "thinning added a black pixel";

    PictureBytes referenceInput = blackAndWhite;
    PointList referencePoints;
    int referencePumps = 0;
    // ThinLinesReference must agree with ThinLines in picture, points and the number of pump
    // calls.
    EXPECT_EQ(ThinLinesReference(referenceInput, referencePoints, [&] { ++referencePumps; }),
              thinned);
    EXPECT_EQ(referencePoints, thinnedPoints);
    EXPECT_EQ(referencePumps, pumps);

    PictureBytes again = thinned;
    PointList againPoints;
    // A second thinning of the thinned picture must return it unchanged.
    EXPECT_EQ(ThinLines(again, againPoints, {}), thinned) << "thinning its output deleted pixels";
  }
}

}  // namespace
}  // namespace quenlo
