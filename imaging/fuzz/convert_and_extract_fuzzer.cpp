// Differential libFuzzer target: black and white and point extraction in one go, in both of
// its forms (copying and in place), against ToBlackAndWhite followed by ExtractPoints. All
// three must give the same picture bytes and the same list.
#include <cstdint>
#include <limits>
#include <utility>

#include "imaging/black_and_white.h"
#include "imaging/convert_and_extract.h"
#include "imaging/fuzz/fuzz_picture.h"
#include "imaging/point_extraction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlo;
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Around the mean brightnesses of the fuzz pictures' colours (0, 85, 128, 255) and beyond.
  constexpr std::int32_t kThresholds[] = {kMin, -1, 0, 1, 84, 85, 127, 128, 150, 254, 255, kMax};
  const fuzz::FuzzInput input = fuzz::PictureFromFuzzBytes(data, size);
  const ScanOrder order = input.choice & 1 ? ScanOrder::kColumns : ScanOrder::kRows;
  const std::int32_t strength = static_cast<std::int32_t>(input.choice / 2 % 11) - 1;  // -1 to 9
  const std::int32_t threshold = kThresholds[input.choice / 2 / 11];

  PointList expectedPoints = {{7, 7}};
  const PictureBytes expected =
      ExtractPoints(ToBlackAndWhite(input.picture, threshold), strength, expectedPoints, order);
  PointList copiedPoints = {{7, 7}};
  fuzz::Check(ConvertAndExtractPoints(input.picture, threshold, strength, copiedPoints, order) ==
              expected);
  fuzz::Check(copiedPoints == expectedPoints);
  PictureBytes handedOver = input.picture;
  PointList inPlacePoints = {{7, 7}};
  fuzz::Check(ConvertAndExtractPoints(std::move(handedOver), threshold, strength, inPlacePoints,
                                      order) == expected);
  fuzz::Check(inPlacePoints == expectedPoints);
  return 0;
}
