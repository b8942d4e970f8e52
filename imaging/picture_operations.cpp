#include "imaging/picture_operations.h"

#include <utility>

#include "imaging/builtin_picture.h"
#include "imaging/convert_and_extract.h"
#include "imaging/inversion.h"
#include "imaging/point_extraction.h"

namespace quenlo {

namespace {

// The road every new or re-converted picture takes: black and white, then points, in the
// canvas's picture's own bytes; `source`, when given, keeps what the conversion started from.
void ConvertAndExtract(Canvas& canvas, PointList& points, std::int32_t threshold,
                       std::int32_t strength, ScanOrder order, ConversionSource* source = nullptr) {
  PictureBytes picture = canvas.TakePicture();
  if (source) *source = ConversionSource{picture, threshold, strength};
  canvas.SetPicture(
      ConvertAndExtractPoints(std::move(picture), threshold, strength, points, order));
}

// The decoded picture resampled to the drawing size, unless that is its own; nothing changes
// when the new size is over the pixel limit or the resampling cannot get its memory.
LoadFailure ResampleToDrawingSize(DecodedPicture& decoded, const DrawingSize& size) {
  if (size.IsOwnSize()) return LoadFailure::kNone;
  const PictureSize target = SizeToDraw(size, decoded.width, decoded.height);
  if (IsOverPictureLimit(target)) return LoadFailure::kTooLargeAtSize;
  DecodedPicture resized = ResizePicture(decoded, target.width, target.height);
  if (resized.pixels.empty()) return LoadFailure::kTooLarge;
  decoded = std::move(resized);
  return LoadFailure::kNone;
}

// The canvas takes the picture and its size.
void PlaceOnCanvas(Canvas& canvas, DecodedPicture decoded) {
  canvas.SetWidth(decoded.width);
  canvas.SetHeight(decoded.height);
  canvas.SetDecodedPicture(std::move(decoded));
}

LoadFailure FailureOf(PictureRefusal refusal) {
  switch (refusal) {
    case PictureRefusal::kNone:
      return LoadFailure::kNone;
    case PictureRefusal::kNotAPicture:
      return LoadFailure::kNotAPicture;
    case PictureRefusal::kDamaged:
      return LoadFailure::kDamaged;
    case PictureRefusal::kTooLarge:
      return LoadFailure::kTooLarge;
  }
  return LoadFailure::kDamaged;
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
  const LoadFailure failure =
      TryLoadPictureBytes(canvas, points, bytes, threshold, strength, order, drawingSize);
  if (failure == LoadFailure::kNone) return;
  // No decodable picture: the canvas as the bytes leave it (no pixels, size 0 x 0 unless
  // they read as a BMP), and no points in it. A picture too large at the drawing size
  // leaves no picture either, rather than one at a size not chosen.
  canvas.SetPictureAtItsSize(failure == LoadFailure::kTooLargeAtSize ? PictureBytes() : bytes);
  ConvertAndExtract(canvas, points, threshold, strength, order);
}

LoadFailure TryLoadPictureFile(Canvas& canvas, PointList& points, const std::filesystem::path& path,
                               std::int32_t threshold, std::int32_t strength, ScanOrder order,
                               const DrawingSize& drawingSize, ConversionSource* source) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
    return LoadFailure::kUnreadable;
  }
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  // An empty file was read all right: it is simply no picture.
  if (bytes.empty() && std::filesystem::file_size(path, error) != 0) {
    return LoadFailure::kUnreadable;
  }
  return TryLoadPictureBytes(canvas, points, bytes, threshold, strength, order, drawingSize,
                             source);
}

LoadFailure TryLoadPictureBytes(Canvas& canvas, PointList& points,
                                const std::vector<std::uint8_t>& bytes, std::int32_t threshold,
                                std::int32_t strength, ScanOrder order,
                                const DrawingSize& drawingSize, ConversionSource* source) {
  DecodedPicture decoded;
  PictureRefusal refusal = PictureRefusal::kNone;
  if (!DecodePicture(bytes.data(), bytes.size(), decoded, &refusal)) return FailureOf(refusal);
  const LoadFailure resampling = ResampleToDrawingSize(decoded, drawingSize);
  if (resampling != LoadFailure::kNone) return resampling;
  PlaceOnCanvas(canvas, std::move(decoded));
  ConvertAndExtract(canvas, points, threshold, strength, order, source);
  return LoadFailure::kNone;
}

void BlackAndWhiteButton(Canvas& canvas, PointList& points, std::int32_t threshold,
                         std::int32_t strength, ConversionSource* source) {
  if (source && !source->original.empty() &&
      (threshold != source->threshold || strength != source->strength)) {
    source->threshold = threshold;
    source->strength = strength;
    canvas.SetPicture(
        ConvertAndExtractPoints(source->original, threshold, strength, points, ScanOrder::kRows));
    return;
  }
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

LoadFailure ShowFirstPicture(Canvas& canvas, PointList& points, std::int32_t threshold,
                             const DrawingSize& size, ConversionSource* source) {
  const PictureBytes builtin = BuiltinPicture();
  DecodedPicture decoded;
  if (size.IsOwnSize() || !DecodePicture(builtin.data(), builtin.size(), decoded)) {
    canvas.SetPicture(builtin);
  } else {
    const LoadFailure resampling = ResampleToDrawingSize(decoded, size);
    if (resampling != LoadFailure::kNone) return resampling;
    PlaceOnCanvas(canvas, std::move(decoded));
  }
  ConvertAndExtract(canvas, points, threshold, 0, ScanOrder::kRows, source);
  return LoadFailure::kNone;
}

}  // namespace quenlo
