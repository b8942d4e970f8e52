// The black-and-white verdict on rows of 24-bit pixels, shared by ToBlackAndWhite and by the
// picture operations' combined conversion and point extraction.
//
// BrightnessLimit turns a threshold on the truncated mean brightness (r + g + b) / 3 into a
// limit on the sum r + g + b: a pixel is white when its sum is above the limit, black
// otherwise. RowThreshold turns a row of 24-bit pixels (blue, green, red bytes) into black
// (0, 0, 0) and white (255, 255, 255) pixels in place. It keeps a scratch buffer, so one
// object serves every row of a picture; growing that buffer may throw std::bad_alloc.
#pragma once

#include <cstdint>
#include <vector>

namespace quenlo {

int BrightnessLimit(std::int32_t threshold);

// The black-and-white rule itself, the one place it is written: a pixel whose channel sum is
// above the limit is white, any other black. A template, so that the row verdicts compare in
// 16-bit lanes.
template <typename Number>
constexpr bool IsWhiteSum(Number sum, Number limit) {
  return sum > limit;
}

class RowThreshold {
 public:
  // `limit` as BrightnessLimit gives it (-1 to 765).
  explicit RowThreshold(int limit) : limit_(limit) {}

  void operator()(std::uint8_t* row, int width);

 private:
  int limit_;
  std::vector<std::uint8_t> verdicts_;
};

}  // namespace quenlo
