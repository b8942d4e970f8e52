// Per-pixel colour mapping over a whole picture, shared by the steps in which each pixel's
// result depends on that pixel alone (black and white, inversion), and the choice between
// working on BMP bytes directly and going through a BitmapSurface.
//
// MapEveryPixel applies a mapping to every pixel and returns the new picture; empty
// PictureBytes when the picture cannot be loaded. A plain 24-bit BMP (IsPlainBmp24) is copied
// and mapped in its bytes; any other picture is loaded into a BitmapSurface of its own, which
// is encoded after mapping. The two give the same result where both apply: the surface
// encodes a plain 24-bit BMP to the same bytes.
//   mapRow(std::uint8_t* row, int width): maps a row of `width` 24-bit pixels (blue, green,
//     red bytes) in place; a whole row at a time, so that the compiler can vectorise it;
//   mapColour(ColourValue) -> ColourValue: the same mapping on colour values.
#pragma once

#include <new>

#include "imaging/bitmap_surface.h"
#include "imaging/bmp24_layout.h"
#include "imaging/picture.h"

namespace quenlo {

// The picture's bytes to work on in place, with their layout: a copy of a plain 24-bit BMP,
// else the encoding of a 24-bit surface loaded from it. Empty PictureBytes when neither applies
// (the picture does not load, or has another bit depth); `surface` is then loaded if it can be.
PictureBytes DirectAccessCopy(const PictureBytes& picture, BitmapSurface& surface,
                              Bmp24Layout& layout);

template <typename RowMap, typename ColourMap>
PictureBytes MapEveryPixelOrThrow(const PictureBytes& picture, RowMap mapRow, ColourMap mapColour) {
  Bmp24Layout layout;
  if (IsPlainBmp24(picture, layout)) {
    // Copied row by row (bottom-up, as stored), each row mapped while it is fresh in the cache.
    PictureBytes bytes;
    bytes.reserve(picture.size());
    bytes.insert(bytes.end(), picture.begin(), picture.begin() + layout.pixelOffset);
    for (int y = layout.height - 1; y >= 0; --y) {
      const auto row = picture.begin() + layout.Offset(0, y);
      bytes.insert(bytes.end(), row, row + layout.rowStride);
      mapRow(bytes.data() + layout.Offset(0, y), layout.width);
    }
    return bytes;
  }
  BitmapSurface surface;
  PictureBytes bytes = DirectAccessCopy(picture, surface, layout);
  if (!bytes.empty()) {
    for (int y = 0; y < layout.height; ++y)
      mapRow(bytes.data() + layout.Offset(0, y), layout.width);
    return bytes;
  }
  const int height = surface.Height();
  const int width = surface.Width();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      surface.SetPixelUnchecked(x, y, mapColour(surface.GetPixelUnchecked(x, y)));
  return surface.Encode();
}

template <typename RowMap, typename ColourMap>
PictureBytes MapEveryPixel(const PictureBytes& picture, RowMap mapRow, ColourMap mapColour) {
  try {
    return MapEveryPixelOrThrow(picture, mapRow, mapColour);
  } catch (const std::bad_alloc&) {  // no memory for the result: no picture
    return {};
  }
}

}  // namespace quenlo
