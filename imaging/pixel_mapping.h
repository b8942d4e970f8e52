// Per-pixel colour mapping over a whole picture, shared by the steps in which each pixel's
// result depends on that pixel alone (black and white, inversion).
//
// MapEveryPixel loads the picture into a BitmapSurface of its own and applies `map`
// (ColourValue -> ColourValue) to every pixel. A 24-bit surface is encoded first and mapped in
// place on its BMP bytes (the same result as setting every pixel through the surface, without
// a call per pixel); other bit depths go through GetPixel/SetPixel. Returns the encoding, or
// empty PictureBytes when the surface cannot load the picture.
#pragma once

#include "imaging/bitmap_surface.h"
#include "imaging/bmp24_layout.h"
#include "imaging/picture.h"

namespace quenlo {

// The surface's BMP encoding when it is a 24-bit picture whose bytes can be worked on in
// place (`layout` then describes them); empty PictureBytes otherwise.
PictureBytes EncodeForDirectAccess(const BitmapSurface& surface, Bmp24Layout& layout);

template <typename ColourMap>
PictureBytes MapEveryPixel(const PictureBytes& picture, ColourMap map) {
  BitmapSurface surface;
  if (!surface.Load(picture)) return {};
  Bmp24Layout layout;
  PictureBytes bytes = EncodeForDirectAccess(surface, layout);
  if (!bytes.empty()) {
    for (int y = 0; y < layout.height; ++y) {
      std::uint8_t* pixel = bytes.data() + layout.Offset(0, y);
      for (int x = 0; x < layout.width; ++x, pixel += 3) {
        const ColourValue colour =
            map(static_cast<ColourValue>(pixel[2]) | static_cast<ColourValue>(pixel[1]) << 8 |
                static_cast<ColourValue>(pixel[0]) << 16);
        pixel[0] = static_cast<std::uint8_t>(colour >> 16);
        pixel[1] = static_cast<std::uint8_t>(colour >> 8);
        pixel[2] = static_cast<std::uint8_t>(colour);
      }
    }
    return bytes;
  }
  const int height = surface.Height();
  const int width = surface.Width();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) surface.SetPixel(x, y, map(surface.GetPixel(x, y)));
  return surface.Encode();
}

}  // namespace quenlo
