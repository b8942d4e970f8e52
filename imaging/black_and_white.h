// Black-and-white conversion: turns a picture into pure black-and-white line art.
//
// Every pixel whose mean brightness (r + g + b) / 3, truncated toward zero, is greater than
// `threshold` becomes white (0xFFFFFF); every other pixel becomes black (0). So a threshold of
// 255 or more makes everything black and a negative one everything white.
//
// The input is not changed; the result is a new BMP of the same size and bit depth, encoded by
// a BitmapSurface. Empty PictureBytes, or bytes that a BitmapSurface cannot load, give empty
// PictureBytes.
//
// The rule (IsWhiteSum on BrightnessLimit) lives in row_threshold.h. The picture operations
// take the fast road, ConvertAndExtractPoints (convert_and_extract.h), which converts the
// canvas's 24-bit rows and extracts the points in one go with the same result.
#pragma once

#include <cstdint>

#include "imaging/picture.h"

namespace quenlo {

PictureBytes ToBlackAndWhite(const PictureBytes& picture, std::int32_t threshold);

}  // namespace quenlo
