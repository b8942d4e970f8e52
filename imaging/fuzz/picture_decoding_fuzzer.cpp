// libFuzzer target for the canvas's picture decoding: any bytes either decode to a picture
// whose pixel count matches its size or to nothing, and the canvas hands back a BMP of its
// own size either way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imaging/bitmap_surface.h"
#include "imaging/canvas.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quenlo::DecodedPicture picture;
  if (quenlo::DecodePicture(data, size, picture)) {
    Check(picture.width >= 0 && picture.height >= 0);
    Check(static_cast<std::int64_t>(picture.width) * picture.height <= quenlo::kMaxPicturePixels);
    Check(picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height);
  } else {
    Check(picture.width == 0 && picture.height == 0 && picture.pixels.empty());
  }

  const std::vector<std::uint8_t> bytes(data, data + size);
  const quenlo::PictureSize pictureSize = quenlo::PictureSizeOfBytes(bytes);
  Check(pictureSize.width == picture.width && pictureSize.height == picture.height);

  quenlo::Canvas canvas(5, 3);
  canvas.SetPicture(bytes);
  quenlo::BitmapSurface taken;
  Check(taken.Load(canvas.TakePicture()));
  Check(taken.Width() == 5 && taken.Height() == 3);
  return 0;
}
