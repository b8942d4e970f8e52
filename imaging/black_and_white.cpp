#include "imaging/black_and_white.h"

#include <array>

#include "imaging/pixel_mapping.h"

namespace quenlo {

PictureBytes ToBlackAndWhite(const PictureBytes& picture, std::int32_t threshold) {
  // Whether a pixel turns white, by r + g + b (0 to 765): its mean, truncated, is above the
  // threshold. Integer division truncates like the double division it stands for.
  std::array<bool, 3 * 255 + 1> whiteBySum{};
  for (int sum = 0; sum < static_cast<int>(whiteBySum.size()); ++sum)
    whiteBySum[sum] = sum / 3 > threshold;
  return MapEveryPixel(picture, [&whiteBySum](ColourValue colour) {
    const unsigned sum = (colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF);
    return whiteBySum[sum] ? kWhite : kBlack;
  });
}

}  // namespace quenlo
