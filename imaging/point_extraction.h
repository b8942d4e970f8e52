// Black-point extraction with dot removal: rebuilds the PointList from a black-and-white
// picture.
//
// Every pixel is visited in `order` (rows: y then x; columns: x then y). A pixel is black when
// its colour value is exactly 0. A black pixel with at most `strength` black neighbours (of
// its eight; neighbours outside the picture count as black) is turned white at once, so the
// pixels visited after it see it white; every other black pixel is appended to `list` as
// PixelPoint(x, y). So strength 0 removes only isolated dots, 8 or more removes every black
// pixel, and a negative strength removes nothing.
//
// `list` is emptied first (also when the picture cannot be loaded) and rebuilt in place. The
// result is the input picture with the removed dots turned white, encoded by a BitmapSurface;
// empty or unloadable PictureBytes give empty PictureBytes and an empty list.
#pragma once

#include <cstdint>

#include "imaging/picture.h"

namespace quenlo {

// The dot-removal strength of a caller that does not choose one.
constexpr std::int32_t kDefaultDotRemovalStrength = 1;

PictureBytes ExtractPoints(const PictureBytes& picture, std::int32_t strength, PointList& list,
                           ScanOrder order);

// The same with the default strength.
inline PictureBytes ExtractPoints(const PictureBytes& picture, PointList& list, ScanOrder order) {
  return ExtractPoints(picture, kDefaultDotRemovalStrength, list, order);
}

}  // namespace quenlo
