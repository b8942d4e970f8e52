#include "imaging/pixel_mapping.h"

namespace quenlo {

PictureBytes EncodeForDirectAccess(const BitmapSurface& surface, Bmp24Layout& layout) {
  if (surface.BitsPerPixel() != 24) return {};
  PictureBytes bytes = surface.Encode();
  if (!ReadBmp24Layout(bytes, layout)) return {};
  return bytes;
}

}  // namespace quenlo
