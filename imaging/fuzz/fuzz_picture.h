// Pictures for the pipeline fuzzers, made from the fuzzer's bytes.
//
// The first byte chooses what the rest becomes: with its low bit clear the rest is handed over
// as it is (any bytes, usually refused by the loader); with it set the rest describes a small
// 24-bit BMP that loads, so that the steps themselves are exercised: a width and a height
// (1 to kMaxSide), then one byte per pixel choosing among colours that the steps tell apart.
// The second byte is free for the fuzzer's own choices (strength, order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imaging/bmp_format.h"
#include "imaging/picture.h"

namespace quenlo::fuzz {

constexpr int kMaxSide = 40;

inline void Check(bool condition) {
  if (!condition) std::abort();
}

struct FuzzInput {
  PictureBytes picture;
  std::uint8_t choice = 0;  // the second byte
};

inline FuzzInput PictureFromFuzzBytes(const std::uint8_t* data, std::size_t size) {
  FuzzInput input;
  if (size < 2) return input;
  input.choice = data[1];
  if ((data[0] & 1) == 0) {
    input.picture.assign(data + 2, data + size);
    return input;
  }
  if (size < 4) return input;
  const int width = 1 + data[2] % kMaxSide;
  const int height = 1 + data[3] % kMaxSide;
  const std::size_t stride = static_cast<std::size_t>(bmp::RowStride(width, 24));
  PictureBytes& picture = input.picture;
  picture.assign(bmp::kHeadersSize + stride * height, 0);
  bmp::WriteFileHeader(picture.data(), static_cast<std::uint32_t>(picture.size()),
                       bmp::kHeadersSize);
  bmp::WriteInfoHeader(picture.data() + bmp::kFileHeaderSize, width, height, 24, 0);
  // Mostly black and white; now and then a grey (examined only by the horizontal thinning
  // pass), a red with blue 0 (only by the vertical one) or a near-black.
  const ColourValue colours[8] = {kBlack, kBlack, kBlack,   kWhite,
                                  kWhite, kWhite, 0x808080, 0x0000FF};
  std::size_t next = 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t pick = next < size ? data[next++] : 0;
      const ColourValue colour = pick == 255 ? 0x000001 : colours[pick % 8];
      std::uint8_t* pixel = picture.data() + bmp::kHeadersSize + (height - 1 - y) * stride + 3 * x;
      pixel[0] = static_cast<std::uint8_t>(colour >> 16);
      pixel[1] = static_cast<std::uint8_t>(colour >> 8);
      pixel[2] = static_cast<std::uint8_t>(colour);
    }
  }
  return input;
}

// The black pixels of a 24-bit BMP that the pipeline produced, in row order.
PointList BlackPixelsOf(const PictureBytes& picture);

}  // namespace quenlo::fuzz
