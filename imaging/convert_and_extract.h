// Black and white and point extraction in one go: the road that picture loading, start-up's
// first picture and the black-and-white button take.
//
// ConvertAndExtractPoints(picture, threshold, strength, list, order) gives exactly what
// ExtractPoints(ToBlackAndWhite(picture, threshold), strength, list, order) gives: the same
// picture bytes, the same list in the same order, and the same failures (empty PictureBytes
// and an empty list for empty or unloadable pictures, or when memory runs out). `list` is
// emptied first and rebuilt in place.
//
// A plain 24-bit BMP, as the canvas hands out, is turned black and white and cleaned of dots
// in one working copy of its bytes, without an intermediate picture: the first form copies
// the rows as it converts them; the second works in the bytes handed over (move the canvas's
// freshly taken picture in). Any other picture takes the two steps one after the other.
#pragma once

#include <cstdint>

#include "imaging/picture.h"

namespace quenlo {

PictureBytes ConvertAndExtractPoints(const PictureBytes& picture, std::int32_t threshold,
                                     std::int32_t strength, PointList& list, ScanOrder order);
PictureBytes ConvertAndExtractPoints(PictureBytes&& picture, std::int32_t threshold,
                                     std::int32_t strength, PointList& list, ScanOrder order);

}  // namespace quenlo
