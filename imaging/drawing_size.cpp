/*
 * Works out the pixel size a DrawingSize (own size, fitted within a box, or a percentage) gives a
 * picture, resamples decoded pictures to that size, and turns the setting into text and back.
 * SizeToDraw computes the target size, and ResizePicture builds the new pixels: a darkest-of-area
 * reduction whenever either side shrinks, otherwise stb's box filter. ParseFitText and
 * ParseScaleText share ParseSide for their digits and ranges, and DrawingSizeText writes the forms
 * that ParseDrawingSizeText reads back.
 */
#include "imaging/drawing_size.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "imaging/bitmap_surface.h"

// stb's resampler, compiled here once (its header comes in as a system header, so its own
// code is not held to our warnings).
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb_image_resize.h>

namespace quenlo {
namespace {

// A whole number of 1..max written as plain digits; false for anything else.
bool ParseSide(const std::string& text, int max, int& value) {
  // Six digits at most keep the running number below 1,000,000, so it cannot overflow int before
  // the range check.
  if (text.empty() || text.size() > 6) return false;
  int number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  // Zero is refused here; leading zeros pass, so "007" gives 7.
  if (number < 1 || number > max) return false;
  // `value` is written only on success, so callers keep their old value after a refusal.
  value = number;
  return true;
}

int RoundedSide(double side) {
  // lround, then a clamp to 1..100000: a 3-pixel side at 10% gives 0.3, which rounds to 0 and
  // becomes 1.
  return static_cast<int>(std::clamp(std::lround(side), 1L, static_cast<long>(kMaxFitSide) * 10));
}

// The first of the `from` source pixels that new pixel `index` of `to` covers, and one past its
// last (rounded outwards, so that every source pixel lies in at least one new pixel).
int AreaStart(int index, int from, int to) {
  // The 64-bit product keeps index * from from overflowing; with from 10 and to 4, pixel 1 starts
  // at 10 / 4 = 2.
  return static_cast<int>(static_cast<std::int64_t>(index) * from / to);
}
int AreaEnd(int index, int from, int to) {
  // This is a ceiling division, so pixel 1 of 10 to 4 ends at (20 + 3) / 4 = 5 (sources 2..4), and
  // pixel 0 covers 0..2. End is always above start, so each new pixel covers at least one source
  // pixel, even when a side grows.
  return static_cast<int>((static_cast<std::int64_t>(index + 1) * from + to - 1) / to);
}

unsigned BrightnessSum(ColourValue colour) {
  // Sums the three low bytes, 0..765; the fourth byte is ignored.
  return (colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF);
}

// Each new pixel takes the darkest colour (least r + g + b, the sum black and white compares) of
// the area it covers. `out` holds width x height pixels.
void ReduceKeepingTheDarkest(const DecodedPicture& picture, DecodedPicture& out) {
  const int width = out.width;
  std::vector<ColourValue> rowDarkest(static_cast<std::size_t>(width));
  for (int y = 0; y < out.height; ++y) {
    // Each row's running darkest starts at white and is replaced only by a strictly darker pixel,
    // so the earliest pixel wins a tie.
    std::fill(rowDarkest.begin(), rowDarkest.end(), kWhite);
    const int rowEnd = AreaEnd(y, picture.height, out.height);
    for (int sourceY = AreaStart(y, picture.height, out.height); sourceY < rowEnd; ++sourceY) {
      const ColourValue* row =
          picture.pixels.data() + static_cast<std::size_t>(sourceY) * picture.width;
      for (int x = 0; x < width; ++x) {
        ColourValue darkest = rowDarkest[x];
        const int columnEnd = AreaEnd(x, picture.width, width);
        for (int sourceX = AreaStart(x, picture.width, width); sourceX < columnEnd; ++sourceX) {
          if (BrightnessSum(row[sourceX]) < BrightnessSum(darkest)) darkest = row[sourceX];
        }
        rowDarkest[x] = darkest;
      }
    }
    // The finished row is copied to row y of the row-major result.
    std::copy(rowDarkest.begin(), rowDarkest.end(),
              out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
}

}  // namespace

DrawingSize FitSize(int width, int height) {
  DrawingSize size;
  size.mode = DrawingSize::Mode::kFit;
  size.fitWidth = width;
  size.fitHeight = height;
  return size;
}

DrawingSize ScaleSize(int percent) {
  DrawingSize size;
  size.mode = DrawingSize::Mode::kScale;
  size.percent = percent;
  return size;
}

PictureSize SizeToDraw(const DrawingSize& size, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  switch (size.mode) {
    case DrawingSize::Mode::kOwnSize:
      break;
    case DrawingSize::Mode::kFit: {
      // Non-positive box sides fall through to the picture's own size.
      if (size.fitWidth <= 0 || size.fitHeight <= 0) break;
      // The smaller ratio keeps the aspect ratio: 400x200 into 100x100 gives min(0.25, 0.5), so
      // 100x50.
      const double factor = std::min(static_cast<double>(size.fitWidth) / width,
                                     static_cast<double>(size.fitHeight) / height);
      // The min caps each side at the box when rounding would carry it past.
      return {std::min(RoundedSide(width * factor), size.fitWidth),
              std::min(RoundedSide(height * factor), size.fitHeight)};
    }
    case DrawingSize::Mode::kScale:
      if (size.percent <= 0) break;
      // lround rounds halves away from zero: 3x5 at 50% gives 1.5 and 2.5, so 2x3.
      return {RoundedSide(width * (size.percent / 100.0)),
              RoundedSide(height * (size.percent / 100.0))};
  }
  return {width, height};
}

bool IsOverPictureLimit(const PictureSize& size) {
  // 64-bit, so two sides of 100000 multiply without overflow.
  return static_cast<std::int64_t>(size.width) * size.height > kMaxPicturePixels;
}

DecodedPicture ResizePicture(const DecodedPicture& picture, int width, int height) {
  DecodedPicture out;
  const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
  // The size check on pixels guards the row arithmetic in both resampling paths.
  if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0 ||
      IsOverPictureLimit({width, height}) ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    return out;
  }
  try {
    // A failed allocation gives an empty picture instead of an exception.
    out.pixels.resize(static_cast<std::size_t>(pixels));
  } catch (const std::bad_alloc&) {
    return DecodedPicture();
  }
  out.width = width;
  out.height = height;
  // The darkest-of-area reduction runs when either side shrinks, even if the other grows.
  if (width < picture.width || height < picture.height) {
    ReduceKeepingTheDarkest(picture, out);
    return out;
  }
  // A colour value is four bytes in memory, red first; the fourth is 0 and stays 0.
  static_assert(sizeof(ColourValue) == 4, "colour values are four bytes");
  // Four bytes per pixel, no alpha, clamped edges and no sRGB conversion; a return of 0 means
  // failure.
  const int ok = stbir_resize_uint8_generic(
      reinterpret_cast<const unsigned char*>(picture.pixels.data()), picture.width, picture.height,
      picture.width * 4, reinterpret_cast<unsigned char*>(out.pixels.data()), width, height,
      width * 4, 4, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX,
      STBIR_COLORSPACE_LINEAR, nullptr);
  // A failure gives an empty picture, not a half-filled one.
  if (!ok) return DecodedPicture();
  return out;
}

bool ParseFitText(const std::string& text, DrawingSize& size) {
  // Splits at the first x, so "10x20x30" leaves "20x30", which ParseSide refuses.
  const std::size_t cross = text.find_first_of("xX");
  int width = 0, height = 0;
  if (cross == std::string::npos || !ParseSide(text.substr(0, cross), kMaxFitSide, width) ||
      !ParseSide(text.substr(cross + 1), kMaxFitSide, height)) {
    return false;
  }
  size = FitSize(width, height);
  return true;
}

bool ParseScaleText(const std::string& text, DrawingSize& size) {
  std::string digits = text;
  // Only one trailing "%" is removed, so "50%%" fails.
  if (!digits.empty() && digits.back() == '%') digits.pop_back();
  int percent = 0;
  if (!ParseSide(digits, kMaxScalePercent, percent)) return false;
  size = ScaleSize(percent);
  return true;
}

std::string DrawingSizeText(const DrawingSize& size) {
  switch (size.mode) {
    case DrawingSize::Mode::kFit:
      return "fit " + std::to_string(size.fitWidth) + "x" + std::to_string(size.fitHeight);
    case DrawingSize::Mode::kScale:
      return "scale " + std::to_string(size.percent);
    case DrawingSize::Mode::kOwnSize:
      break;
  }
  return "own";
}

bool ParseDrawingSizeText(const std::string& text, DrawingSize& size) {
  if (text == "own") {
    size = DrawingSize();
    return true;
  }
  // rfind at position 0 is a prefix test; a second space after the prefix fails in ParseSide.
  if (text.rfind("fit ", 0) == 0) return ParseFitText(text.substr(4), size);
  if (text.rfind("scale ", 0) == 0) return ParseScaleText(text.substr(6), size);
  return false;
}

}  // namespace quenlo
