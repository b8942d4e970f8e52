#include "imaging/picture_operations.h"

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

}  // namespace

void LoadPictureFile(Canvas& canvas, PointList& points, const std::filesystem::path& path,
                     std::int32_t threshold, std::int32_t strength, ScanOrder order) {
  LoadPictureBytes(canvas, points, ReadFileBytes(path), threshold, strength, order);
}

void LoadPictureBytes(Canvas& canvas, PointList& points, const std::vector<std::uint8_t>& bytes,
                      std::int32_t threshold, std::int32_t strength, ScanOrder order) {
  canvas.SetPicture(bytes);
  const PictureSize size = PictureSizeOfBytes(bytes);
  canvas.SetWidth(size.width);
  canvas.SetHeight(size.height);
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

void ShowFirstPicture(Canvas& canvas, PointList& points, std::int32_t threshold) {
  canvas.SetPicture(BuiltinPicture());
  ConvertAndExtract(canvas, points, threshold, 0, ScanOrder::kRows);
}

}  // namespace quenlo
