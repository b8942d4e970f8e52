/*
 * Inverts colours through MapEveryPixel, giving it a raw-row function over three bytes per pixel
 * and a single-colour function.
 */
#include "imaging/inversion.h"

#include <cstddef>

#include "imaging/pixel_mapping.h"

namespace quenlo {

PictureBytes InvertColours(const PictureBytes& picture) {
  // 255 - v for each of the three channels.
  return MapEveryPixel(
      picture,
      [](std::uint8_t* row, int width) {
        const std::size_t bytes = 3 * static_cast<std::size_t>(width);
        // XOR with 255 equals 255 - v for any byte.
        for (std::size_t i = 0; i < bytes; ++i) row[i] ^= 255;
      },
      [](ColourValue colour) { return colour ^ kWhite; });
}

}  // namespace quenlo
