// Colour inversion: every channel value v of every pixel becomes 255 - v, so black and white
// swap.
//
// The input is not changed; the result is a new BMP of the same size and bit depth, encoded by
// a BitmapSurface. Empty PictureBytes, or bytes that a BitmapSurface cannot load, give empty
// PictureBytes.
#pragma once

#include "imaging/picture.h"

namespace quenlo {

PictureBytes InvertColours(const PictureBytes& picture);

}  // namespace quenlo
