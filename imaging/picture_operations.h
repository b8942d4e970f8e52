// The picture operations as the program's buttons, picture loading and start-up compose them
// from the pipeline steps, over the hidden canvas and the PointList.
//
// Each takes the canvas's picture (a 24-bit BMP of its whole surface), runs its steps, sets
// the result as the canvas's picture and leaves the rebuilt PointList in `points`. Settings
// come in as plain values (the caller reads its edit boxes and radio buttons); refreshing
// the status text and the preview afterwards is the caller's business. Failures follow the
// steps' own results: a file that is no readable picture leaves a 0 x 0 canvas without
// pixels and an empty PointList. None of them throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "imaging/canvas.h"
#include "imaging/drawing_size.h"
#include "imaging/picture.h"
#include "imaging/thinning.h"

namespace quenlo {

// The size of the hidden canvas as the main window's form lays it out, which start-up keeps.
constexpr int kFormCanvasWidth = 288;
constexpr int kFormCanvasHeight = 288;

// What the canvas's black and white was made from: the picture as it lay on the canvas just
// before the conversion (a 24-bit BMP of the whole canvas) and the threshold and dot-removal
// strength it was converted with. Loading and start-up's first picture fill it; the
// black-and-white button converts it again when its settings differ.
struct ConversionSource {
  PictureBytes original;  // empty: nothing kept
  std::int32_t threshold = 0;
  std::int32_t strength = 0;
};

// Why a picture file was not loaded.
enum class LoadFailure {
  kNone,            // it was loaded
  kUnreadable,      // no such file, a folder, or a file that cannot be read
  kNotAPicture,     // not a JPEG, PNG, GIF or BMP file (an empty file included)
  kDamaged,         // a picture format, but data that does not decode
  kTooLarge,        // more pixels than a picture may have, or more than memory holds
  kTooLargeAtSize,  // a picture, but over the pixel limit at the chosen drawing size
};

// Picture loading: the file's bytes become the canvas's picture, the canvas takes the
// picture's size (0 x 0 when it is no readable picture), then black and white with
// `threshold` and point extraction with `strength` in `order`. At a drawing size other than
// the picture's own, a picture that decodes is resampled first and the canvas takes the new
// size (0 x 0 when the new size is over the pixel limit or more than memory holds); one that
// does not decode loads as it would at its own size.
void LoadPictureFile(Canvas& canvas, PointList& points, const std::filesystem::path& path,
                     std::int32_t threshold, std::int32_t strength, ScanOrder order,
                     const DrawingSize& drawingSize = DrawingSize());
// The same for a file already read into `bytes` (empty when it could not be read).
void LoadPictureBytes(Canvas& canvas, PointList& points, const std::vector<std::uint8_t>& bytes,
                      std::int32_t threshold, std::int32_t strength, ScanOrder order,
                      const DrawingSize& drawingSize = DrawingSize());

// Picture loading that keeps what the user has: a file that is no readable picture, or one
// over the pixel limit at `drawingSize` (kTooLargeAtSize), changes neither the canvas nor the
// points, and the reason is returned; a picture is loaded as
// LoadPictureFile loads it (the file is decoded once) and kNone is returned; `source`, when
// given, then keeps what the black and white was made from.
LoadFailure TryLoadPictureFile(Canvas& canvas, PointList& points, const std::filesystem::path& path,
                               std::int32_t threshold, std::int32_t strength, ScanOrder order,
                               const DrawingSize& drawingSize = DrawingSize(),
                               ConversionSource* source = nullptr);
LoadFailure TryLoadPictureBytes(Canvas& canvas, PointList& points,
                                const std::vector<std::uint8_t>& bytes, std::int32_t threshold,
                                std::int32_t strength, ScanOrder order,
                                const DrawingSize& drawingSize = DrawingSize(),
                                ConversionSource* source = nullptr);

// The three picture buttons. Each returns true when it did its work; false when a step could
// not get its memory, and then the canvas, the points and `source` are as they were.

// The black-and-white button: black and white, then point extraction in row order whatever
// scan order is chosen elsewhere. With a kept `source` whose threshold or strength differs
// from these, its original picture is converted again (a canvas already black and white
// would look the same at any threshold), and `source` takes the new values; otherwise the
// canvas's own picture is converted, and `source` stays as it is.
bool BlackAndWhiteButton(Canvas& canvas, PointList& points, std::int32_t threshold,
                         std::int32_t strength, ConversionSource* source = nullptr);

// The inversion button: inversion, then point extraction in row order (no black and white).
bool InvertButton(Canvas& canvas, PointList& points, std::int32_t strength);

// The thinning button: thinning alone; `pumpEvents` is handed to ThinLines.
bool ThinButton(Canvas& canvas, PointList& points, const PumpEvents& pumpEvents);

// Start-up's first picture: the built-in picture on the canvas at the canvas's current size
// (not resized to the picture), black and white with `threshold`, points in row order with
// strength 0. At a drawing size other than the picture's own, the picture is resampled and
// the canvas takes its new size, as a loaded picture's would. A size over the pixel limit
// (kTooLargeAtSize) or beyond memory (kTooLarge) changes nothing and says why; kNone otherwise.
LoadFailure ShowFirstPicture(Canvas& canvas, PointList& points, std::int32_t threshold,
                             const DrawingSize& drawingSize = DrawingSize(),
                             ConversionSource* source = nullptr);

}  // namespace quenlo
