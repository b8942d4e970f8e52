// libFuzzer target for ThinLines: any bytes give either an empty result and list, or a picture
// whose black pixels are exactly the list, that has no black pixel the input lacked, and that
// thinning leaves as it is.
#include <algorithm>

#include "imaging/fuzz/fuzz_picture.h"
#include "imaging/thinning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlo;
  const fuzz::FuzzInput input = fuzz::PictureFromFuzzBytes(data, size);
  PictureBytes picture = input.picture;
  PointList points = {{7, 7}};
  const PictureBytes thinned = ThinLines(picture, points);
  if (thinned.empty()) {
    fuzz::Check(points.empty());
    return 0;
  }
  const PointList black = fuzz::BlackPixelsOf(thinned);
  const bool twentyFourBits = thinned.size() > 29 && thinned[28] == 24 && thinned[29] == 0;
  fuzz::Check(twentyFourBits ? points == black : points.empty());
  const PointList before = fuzz::BlackPixelsOf(picture);
  auto rowOrder = [](const PixelPoint& a, const PixelPoint& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  };
  fuzz::Check(std::includes(before.begin(), before.end(), black.begin(), black.end(), rowOrder));
  PictureBytes again = thinned;
  PointList againPoints;
  fuzz::Check(ThinLines(again, againPoints) == thinned);
  return 0;
}
