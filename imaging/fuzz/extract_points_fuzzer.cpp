// libFuzzer target for ExtractPoints: any bytes give either an empty picture and list, or a
// picture whose black pixels are exactly the collected points (the input being black and
// white or not), each once, in the chosen order.
#include <algorithm>

#include "imaging/fuzz/fuzz_picture.h"
#include "imaging/point_extraction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlo;
  const fuzz::FuzzInput input = fuzz::PictureFromFuzzBytes(data, size);
  const std::int32_t strength = static_cast<std::int32_t>(input.choice % 11) - 1;  // -1 to 9
  const ScanOrder order = input.choice & 0x80 ? ScanOrder::kColumns : ScanOrder::kRows;
  PointList points = {{7, 7}};
  const PictureBytes result = ExtractPoints(input.picture, strength, points, order);
  if (result.empty()) {
    fuzz::Check(points.empty());
    return 0;
  }
  PointList black = fuzz::BlackPixelsOf(result);
  if (order == ScanOrder::kColumns) {
    std::stable_sort(black.begin(), black.end(),
                     [](const PixelPoint& a, const PixelPoint& b) { return a.x < b.x; });
  }
  fuzz::Check(points == black);
  if (strength >= 8) fuzz::Check(points.empty());
  return 0;
}
