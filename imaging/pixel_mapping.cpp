/*
 * Chooses the bytes to map in place: a copy of a plain 24-bit BMP, else a 24-bit surface's
 * encoding, whose layout is read again.
 */
#include "imaging/pixel_mapping.h"

namespace quenlo {

PictureBytes DirectAccessCopy(const PictureBytes& picture, BitmapSurface& surface,
                              Bmp24Layout& layout) {
  if (IsPlainBmp24(picture, layout)) return picture;
  if (!surface.Load(picture) || surface.BitsPerPixel() != 24) return {};
  PictureBytes bytes = surface.Encode();
  if (!ReadBmp24Layout(bytes, layout)) return {};
  return bytes;
}

}  // namespace quenlo
