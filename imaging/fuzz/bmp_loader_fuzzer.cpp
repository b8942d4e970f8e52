// libFuzzer target for BitmapSurface: any bytes either fail to load (leaving an empty surface)
// or load into a surface whose encoding loads again to the same picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "imaging/bitmap_surface.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using quenlo::BitmapSurface;
  BitmapSurface surface;
  if (!surface.Load(data, size)) {
    Check(surface.Width() == -1 && surface.Height() == -1);
    Check(surface.Encode().empty());
    return 0;
  }
  const int width = surface.Width();
  const int height = surface.Height();
  Check(width >= 0 && height >= 0);
  Check(static_cast<std::int64_t>(width) * height <= quenlo::kMaxPicturePixels);

  // Writes inside and outside the picture, then the same picture after a round trip.
  surface.SetPixel(0, 0, 0x123456);
  surface.SetPixel(width - 1, height - 1, 0xFFFFFF);
  surface.SetPixel(width, 0, 0);
  surface.SetPixel(-1, height, 0);
  const quenlo::PictureBytes encoded = surface.Encode();
  BitmapSurface reloaded;
  Check(reloaded.Load(encoded));
  Check(reloaded.Width() == width && reloaded.Height() == height);
  Check(reloaded.BitsPerPixel() == surface.BitsPerPixel());
  Check(reloaded.Encode() == encoded);
  // Sample the pixels rather than reading all of a large picture.
  const std::int64_t step = 1 + static_cast<std::int64_t>(width) * height / 4096;
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(width) * height; i += step) {
    const int x = static_cast<int>(i % width);
    const int y = static_cast<int>(i / width);
    Check(reloaded.GetPixel(x, y) == surface.GetPixel(x, y));
  }
  Check(reloaded.GetPixel(width, 0) == 0 && reloaded.GetPixel(0, -1) == 0);
  return 0;
}
