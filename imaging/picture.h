// The shared vocabulary of the image pipeline and the drawing engine.
//
// PictureBytes: a picture held as the complete bytes of an image file. Pictures taken from the
//   canvas are 24-bit bottom-up BMP files; every pipeline step returns a new PictureBytes in
//   that form, and an empty PictureBytes stands for "no picture".
// ColourValue: 0x00BBGGRR (red in the low byte); black is 0, white 0xFFFFFF.
// PixelPoint: x (column from 0 at the left), y (row from 0 at the top).
// PointList: the ordered list of black points; it owns its records. Emptying it releases every
//   record; appending adds one at the end.
#pragma once

#include <cstdint>
#include <vector>

namespace quenlo {

using PictureBytes = std::vector<std::uint8_t>;

using ColourValue = std::uint32_t;
constexpr ColourValue kBlack = 0x000000;
constexpr ColourValue kWhite = 0xFFFFFF;

struct PixelPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PixelPoint& a, const PixelPoint& b) {
    return a.x == b.x && a.y == b.y;
  }
  friend bool operator!=(const PixelPoint& a, const PixelPoint& b) { return !(a == b); }
};

using PointList = std::vector<PixelPoint>;

// Empties the list and gives its memory back (a fresh empty list, as the pipeline requires).
inline void EmptyPointList(PointList& list) { PointList().swap(list); }

// The two scan orders of point extraction: row order ("上下": y, then x) and column order
// ("左右": x, then y).
enum class ScanOrder { kRows, kColumns };

}  // namespace quenlo
