/*
 * Collects the black pixels of a pipeline picture, which the fuzzers compare with point lists.
 */
#include "imaging/fuzz/fuzz_picture.h"

#include "imaging/bitmap_surface.h"

namespace quenlo::fuzz {

PointList BlackPixelsOf(const PictureBytes& picture) {
  PointList points;
  BitmapSurface surface;
  // Bytes that do not load give an empty list.
  if (!surface.Load(picture)) return points;
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x)
      if (surface.GetPixel(x, y) == kBlack) points.push_back({x, y});
  return points;
}

}  // namespace quenlo::fuzz
