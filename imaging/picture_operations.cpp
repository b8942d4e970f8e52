#include "imaging/picture_operations.h"

#include <utility>

#include "imaging/builtin_picture.h"
#include "imaging/convert_and_extract.h"
#include "imaging/inversion.h"
#include "imaging/point_extraction.h"

namespace quenlo {

namespace {

// The road every new or re-converted picture takes: black and white, then points, in the
// canvas's picture's own bytes.
void ConvertAndExtract(Canvas& canvas, PointList& points, std::int32_t threshold,
                       std::int32_t strength, ScanOrder order) {
  canvas.SetPicture(
      ConvertAndExtractPoints(canvas.TakePicture(), threshold, strength, points, order));
}

// The picture resampled to the drawing size, on a canvas of that size; false (nothing
// changed) when the bytes do not decode.
bool PlaceAtDrawingSize(Canvas& canvas, const std::vector<std::uint8_t>& bytes,
                        const DrawingSize& size) {
  DecodedPicture decoded;
  if (!DecodePicture(bytes.data(), bytes.size(), decoded)) return false;
  const PictureSize target = SizeToDraw(size, decoded.width, decoded.height);
  DecodedPicture resized = ResizePicture(decoded, target.width, target.height);
  canvas.SetWidth(resized.width);
  canvas.SetHeight(resized.height);
  canvas.SetDecodedPicture(std::move(resized));
  return true;
}

}  // namespace

void LoadPictureFile(Canvas& canvas, PointList& points, const std::filesystem::path& path,
                     std::int32_t threshold, std::int32_t strength, ScanOrder order,
                     const DrawingSize& drawingSize) {
  LoadPictureBytes(canvas, points, ReadFileBytes(path), threshold, strength, order, drawingSize);
}

void LoadPictureBytes(Canvas& canvas, PointList& points, const std::vector<std::uint8_t>& bytes,
                      std::int32_t threshold, std::int32_t strength, ScanOrder order,
                      const DrawingSize& drawingSize) {
  if (!drawingSize.IsOwnSize() && PlaceAtDrawingSize(canvas, bytes, drawingSize)) {
    ConvertAndExtract(canvas, points, threshold, strength, order);
    return;
  }
  canvas.SetPictureAtItsSize(bytes);
  ConvertAndExtract(canvas, points, threshold, strength, order);
}

void BlackAndWhiteButton(Canvas& canvas, PointList& points, std::int32_t threshold,
                         std::int32_t strength) {
  ConvertAndExtract(canvas, points, threshold, strength, ScanOrder::kRows);
}

void InvertButton(Canvas& canvas, PointList& points, std::int32_t strength) {
  const PictureBytes inverted = InvertColours(canvas.TakePicture());
  canvas.SetPicture(ExtractPoints(inverted, strength, points, ScanOrder::kRows));
}

void ThinButton(Canvas& canvas, PointList& points, const PumpEvents& pumpEvents) {
  PictureBytes picture = canvas.TakePicture();
  canvas.SetPicture(ThinLines(picture, points, pumpEvents));
}

void ShowFirstPicture(Canvas& canvas, PointList& points, std::int32_t threshold,
                      const DrawingSize& size) {
  const PictureBytes builtin = BuiltinPicture();
  if (size.IsOwnSize() || !PlaceAtDrawingSize(canvas, builtin, size)) canvas.SetPicture(builtin);
  ConvertAndExtract(canvas, points, threshold, 0, ScanOrder::kRows);
}

}  // namespace quenlo
