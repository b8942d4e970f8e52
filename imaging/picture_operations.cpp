#include "imaging/picture_operations.h"

#include <new>
#include <utility>

#include "imaging/builtin_picture.h"
#include "imaging/convert_and_extract.h"
#include "imaging/inversion.h"
#include "imaging/point_extraction.h"

namespace quenlo {

namespace {

PictureSize SizeOf(const Canvas& canvas) { return {canvas.Width(), canvas.Height()}; }

// A step's result goes on the canvas, which takes `size`, and its points `made` replace
// `points`. False, with nothing changed, when the step could not get its memory (an empty
// result) or the result cannot be decoded for want of memory; so a step either completes or
// leaves the user's picture and points as they were.
bool PutInPlace(Canvas& canvas, PointList& points, const PictureBytes& result, PointList& made,
                PictureSize size) {
  if (result.empty()) return false;
  DecodedPicture decoded;
  PictureRefusal refusal = PictureRefusal::kNone;
  if (!DecodePicture(result.data(), result.size(), decoded, &refusal) &&
      refusal == PictureRefusal::kTooLarge) {
    return false;
  }
  // From here on nothing allocates.
  canvas.SetWidth(size.width);
  canvas.SetHeight(size.height);
  canvas.SetDecodedPicture(std::move(decoded));
  points.swap(made);
  return true;
}

// The road every new or re-converted picture takes: black and white, then points, of
// `picture` (a canvas BMP of `size`, empty when it could not be made), put in place as
// PutInPlace does; `source`, when given, then keeps what the conversion started from.
bool ConvertAndExtract(Canvas& canvas, PointList& points, PictureBytes picture, PictureSize size,
                       std::int32_t threshold, std::int32_t strength, ScanOrder order,
                       ConversionSource* source = nullptr) {
  if (picture.empty()) return false;
  try {
    ConversionSource kept;
    if (source) kept = ConversionSource{picture, threshold, strength};
    PointList made;
    const PictureBytes result =
        ConvertAndExtractPoints(std::move(picture), threshold, strength, made, order);
    if (!PutInPlace(canvas, points, result, made, size)) return false;
    if (source) *source = std::move(kept);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The canvas BMP of a decoded picture at its own size; empty when there is no memory for it.
PictureBytes CanvasBytesOf(DecodedPicture decoded) {
  Canvas canvas(decoded.width, decoded.height);
  canvas.SetDecodedPicture(std::move(decoded));
  return canvas.TakePicture();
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
  if (!ConvertAndExtract(canvas, points, canvas.TakePicture(), SizeOf(canvas), threshold, strength,
                         order)) {
    EmptyPointList(points);
  }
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
  const PictureSize size{decoded.width, decoded.height};
  if (!ConvertAndExtract(canvas, points, CanvasBytesOf(std::move(decoded)), size, threshold,
                         strength, order, source)) {
    return LoadFailure::kTooLarge;  // more than memory holds
  }
  return LoadFailure::kNone;
}

bool BlackAndWhiteButton(Canvas& canvas, PointList& points, std::int32_t threshold,
                         std::int32_t strength, ConversionSource* source) {
  if (source && !source->original.empty() &&
      (threshold != source->threshold || strength != source->strength)) {
    PointList made;
    const PictureBytes result =
        ConvertAndExtractPoints(source->original, threshold, strength, made, ScanOrder::kRows);
    if (!PutInPlace(canvas, points, result, made, SizeOf(canvas))) return false;
    source->threshold = threshold;
    source->strength = strength;
    return true;
  }
  return ConvertAndExtract(canvas, points, canvas.TakePicture(), SizeOf(canvas), threshold,
                           strength, ScanOrder::kRows);
}

bool InvertButton(Canvas& canvas, PointList& points, std::int32_t strength) {
  const PictureBytes inverted = InvertColours(canvas.TakePicture());
  if (inverted.empty()) return false;
  PointList made;
  const PictureBytes result = ExtractPoints(inverted, strength, made, ScanOrder::kRows);
  return PutInPlace(canvas, points, result, made, SizeOf(canvas));
}

bool ThinButton(Canvas& canvas, PointList& points, const PumpEvents& pumpEvents) {
  PictureBytes picture = canvas.TakePicture();
  if (picture.empty()) return false;
  PointList made;
  const PictureBytes result = ThinLines(picture, made, pumpEvents);
  return PutInPlace(canvas, points, result, made, SizeOf(canvas));
}

LoadFailure ShowFirstPicture(Canvas& canvas, PointList& points, std::int32_t threshold,
                             const DrawingSize& size, ConversionSource* source) {
  const PictureBytes builtin = BuiltinPicture();
  DecodedPicture decoded;
  PictureBytes picture;
  PictureSize pictureSize = SizeOf(canvas);
  if (size.IsOwnSize() || !DecodePicture(builtin.data(), builtin.size(), decoded)) {
    Canvas ownSize(pictureSize.width, pictureSize.height);
    ownSize.SetPicture(builtin);
    picture = ownSize.TakePicture();
  } else {
    const LoadFailure resampling = ResampleToDrawingSize(decoded, size);
    if (resampling != LoadFailure::kNone) return resampling;
    pictureSize = {decoded.width, decoded.height};
    picture = CanvasBytesOf(std::move(decoded));
  }
  if (!ConvertAndExtract(canvas, points, std::move(picture), pictureSize, threshold, 0,
                         ScanOrder::kRows, source)) {
    return LoadFailure::kTooLarge;
  }
  return LoadFailure::kNone;
}

}  // namespace quenlo
