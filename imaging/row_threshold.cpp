#include "imaging/row_threshold.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quenlo {

namespace {

constexpr std::size_t kBlock = 48;  // bytes handled together: a multiple of both 3 and 16
using ByteMask = std::array<std::uint8_t, kBlock>;

// 255 at the bytes of a block that are the first (phase 0), second or third byte of a pixel.
constexpr ByteMask PhaseMask(std::size_t phase) {
  ByteMask mask{};
  for (std::size_t k = 0; k < kBlock; ++k) mask[k] = k % 3 == phase ? 255 : 0;
  return mask;
}
constexpr ByteMask kFirstBytes = PhaseMask(0);
constexpr ByteMask kSecondBytes = PhaseMask(1);
constexpr ByteMask kThirdBytes = PhaseMask(2);

// Verdicts for 48 byte positions: 255 where the byte and the next two add up to more than
// `limit` (meaningful where a pixel starts). Reads two bytes past the 48. The sums (at most
// 765) and the limit (-1 to 765) are compared as 16-bit numbers, eight to a vector.
void Verdicts(const std::uint8_t* __restrict bytes, std::uint8_t* __restrict verdicts,
              std::int16_t limit) {
  for (std::size_t k = 0; k < kBlock; ++k) {
    const auto sum = static_cast<std::int16_t>(bytes[k] + bytes[k + 1] + bytes[k + 2]);
    verdicts[k] = IsWhiteSum(sum, limit) ? 255 : 0;
  }
}

// Gives each of 48 bytes the verdict of the pixel it belongs to. `verdicts` points two bytes
// before the verdict of the first byte, so that every index stays at or above 0 (an unsigned
// k - 1 at k = 0 would wrap the pointer around).
void Spread(const std::uint8_t* __restrict verdicts, std::uint8_t* __restrict bytes) {
  for (std::size_t k = 0; k < kBlock; ++k) {
    bytes[k] = (kFirstBytes[k] & verdicts[k + 2]) | (kSecondBytes[k] & verdicts[k + 1]) |
               (kThirdBytes[k] & verdicts[k]);
  }
}

}  // namespace

int BrightnessLimit(std::int32_t threshold) {
  // The truncated mean (r + g + b) / 3 is above the threshold exactly when r + g + b is above
  // 3 * threshold + 2; clamped to the sums that occur (0 to 765).
  return static_cast<int>(
      std::clamp<std::int64_t>(3 * static_cast<std::int64_t>(threshold) + 2, -1, 765));
}

// Written as loops over fixed blocks of bytes that the compiler vectorises: first the sum of
// every three consecutive bytes is compared, then each byte takes the verdict of the pixel it
// belongs to, 48 bytes (16 pixels) at a time with fixed masks.
void RowThreshold::operator()(std::uint8_t* row, int width) {
  const std::size_t size = 3 * static_cast<std::size_t>(width);
  verdicts_.resize(size + 2);
  std::uint8_t* verdict = verdicts_.data() + 2;  // two spare bytes in front for Spread
  std::size_t i = 0;
  const auto limit = static_cast<std::int16_t>(limit_);
  for (; i + kBlock + 2 <= size; i += kBlock) Verdicts(row + i, verdict + i, limit);
  for (; i + 2 < size; ++i) {
    verdict[i] = IsWhiteSum(row[i] + row[i + 1] + row[i + 2], limit_) ? 255 : 0;
  }
  std::size_t block = 0;
  for (; block + kBlock <= size; block += kBlock) Spread(verdicts_.data() + block, row + block);
  for (; block < size; block += 3) row[block] = row[block + 1] = row[block + 2] = verdict[block];
}

}  // namespace quenlo
