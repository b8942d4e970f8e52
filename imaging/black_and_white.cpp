/*
 * Runs a lambda over every pixel of the picture that turns it white or black by comparing its
 * channel sum with the limit derived from the threshold.
 */
#include "imaging/black_and_white.h"

#include "imaging/pixel_mapping.h"
#include "imaging/row_threshold.h"

namespace quenlo {

PictureBytes ToBlackAndWhite(const PictureBytes& picture, std::int32_t threshold) {
  const int limit = BrightnessLimit(threshold);
  return MapEveryPixel(picture, RowThreshold(limit), [limit](ColourValue colour) {
    // Adds the low three bytes (red, green and blue); for 0x102030 the sum is 0x30 + 0x20 + 0x10 =
    // 96.
    const int sum = (colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF);
    return IsWhiteSum(sum, limit) ? kWhite : kBlack;
  });
}

}  // namespace quenlo
