// DrawingSize: how large a picture is drawn, and the resampling that gets it there.
//
// A picture is drawn at its own size (the default: the picture goes through the pipeline
// untouched), fitted within a W x H box keeping its aspect ratio (enlarged or reduced so that
// it touches the box), or at a percentage of its own size. The new size is rounded to whole
// pixels and is never below 1 x 1. A reduction gives each new pixel the darkest colour (least
// r + g + b) of the area it covers, so black and white at any threshold finds ink in a new pixel
// exactly when some pixel of its area is ink: a one-pixel line stays a connected line at any
// angle and scale, where averaging thinned it to a grey that the threshold lost (photos come
// out somewhat darker). An enlargement repeats each pixel over the area it covers (a box
// filter, which there averages nothing away).
//
// Texts: "own", "fit WxH" and "scale P" name a size in the settings file; "WxH" and "P" are
// the values of quenlo-cli's --fit and --scale. Sides are 1..kMaxFitSide, percentages
// 1..kMaxScalePercent; anything else is refused.
#pragma once

#include <string>

#include "imaging/canvas.h"

namespace quenlo {

constexpr int kMaxFitSide = 10000;
constexpr int kMaxScalePercent = 1000;

struct DrawingSize {
  enum class Mode { kOwnSize, kFit, kScale };
  Mode mode = Mode::kOwnSize;
  int fitWidth = 0;   // kFit
  int fitHeight = 0;  // kFit
  int percent = 100;  // kScale

  bool IsOwnSize() const { return mode == Mode::kOwnSize; }
  friend bool operator==(const DrawingSize& a, const DrawingSize& b) {
    return a.mode == b.mode &&
           (a.mode != Mode::kFit || (a.fitWidth == b.fitWidth && a.fitHeight == b.fitHeight)) &&
           (a.mode != Mode::kScale || a.percent == b.percent);
  }
  friend bool operator!=(const DrawingSize& a, const DrawingSize& b) { return !(a == b); }
};

DrawingSize FitSize(int width, int height);
DrawingSize ScaleSize(int percent);

// The size a width x height picture is drawn at. A picture without pixels stays 0 x 0.
PictureSize SizeToDraw(const DrawingSize& size, int width, int height);

// True when a picture of `size` would have more pixels than a picture may (kMaxPicturePixels).
bool IsOverPictureLimit(const PictureSize& size);

// `picture` resampled to width x height as above. Empty (0 x 0, no pixels) when
// either picture has no pixels or the result would exceed kMaxPicturePixels.
DecodedPicture ResizePicture(const DecodedPicture& picture, int width, int height);

// "WxH" (e.g. "800x600") and "P" (e.g. "50", an optional "%" after it); false for anything
// else or out of range, `size` then unchanged.
bool ParseFitText(const std::string& text, DrawingSize& size);
bool ParseScaleText(const std::string& text, DrawingSize& size);

// "own", "fit WxH" or "scale P", and the way back.
std::string DrawingSizeText(const DrawingSize& size);
bool ParseDrawingSizeText(const std::string& text, DrawingSize& size);

}  // namespace quenlo
