#include "imaging/inversion.h"

#include "imaging/pixel_mapping.h"

namespace quenlo {

PictureBytes InvertColours(const PictureBytes& picture) {
  // 255 - v for each of the three channels.
  return MapEveryPixel(picture, [](ColourValue colour) { return colour ^ kWhite; });
}

}  // namespace quenlo
