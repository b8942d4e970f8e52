// Direct access to the pixels of a 24-bit BMP file held as PictureBytes.
//
// The pipeline's pictures are uncompressed 24-bit BMP files with rows stored bottom-up. The
// steps that must be fast (black and white, points, thinning, inversion) read and write those
// bytes in place instead of going pixel by pixel through a BitmapSurface. ReadBmp24Layout
// checks every header field that such access relies on against the size of the bytes, so a
// layout it accepts never leads outside them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/little_endian.h"
#include "imaging/picture.h"

namespace quenlo {

struct Bmp24Layout {
  int width = 0;
  int height = 0;
  std::size_t pixelOffset = 0;  // where the bottom row begins
  std::size_t rowStride = 0;    // 3 * width rounded up to a multiple of 4

  // Byte offset of pixel (x, y), y counted from the top; its bytes are blue, green, red.
  std::size_t Offset(int x, int y) const {
    return pixelOffset + static_cast<std::size_t>(height - 1 - y) * rowStride +
           3 * static_cast<std::size_t>(x);
  }
};

// True when `bytes` is an uncompressed ("BM", BI_RGB) 24-bit BMP with non-negative width, a
// non-negative (bottom-up) height and all its pixel rows inside the bytes; `layout` then
// describes it. False for anything else (`layout` is left unspecified).
bool ReadBmp24Layout(const std::uint8_t* data, std::size_t size, Bmp24Layout& layout);
inline bool ReadBmp24Layout(const PictureBytes& bytes, Bmp24Layout& layout) {
  return ReadBmp24Layout(bytes.data(), bytes.size(), layout);
}

// True when `bytes` is moreover a plain 24-bit BMP with pixels: the two headers alone (54
// bytes) followed by exactly the pixel rows, with the file size and image size fields set,
// reserved words and colour counts 0, width and height above 0. The canvas hands out its pictures
// in this form, and BitmapSurface encodes such a picture back to the very same bytes, so the
// pipeline steps may work on a copy of them directly instead of loading and re-encoding them.
bool IsPlainBmp24(const std::uint8_t* data, std::size_t size, Bmp24Layout& layout);
inline bool IsPlainBmp24(const PictureBytes& bytes, Bmp24Layout& layout) {
  return IsPlainBmp24(bytes.data(), bytes.size(), layout);
}

// Whole rows between colour values and 24-bit BMP pixels, a little-endian word per pixel: the
// word read at a pixel holds its blue, green and red bytes (and the next byte, ignored); the
// colour value holds red, green and blue from the low byte. Each direction exchanges red and
// blue.
inline std::uint32_t ExchangeRedAndBlue(std::uint32_t word) {
  return ((word >> 16) & 0xFF) | (word & 0xFF00) | ((word & 0xFF) << 16);
}

// Reads `count` pixels at `from` (3 bytes each) into colour values.
inline void ReadBgrRow(const std::uint8_t* from, int count, ColourValue* to) {
  // Every pixel but the last is read as a word; the last one's fourth byte may lie past the row.
  int x = 0;
  for (; x < count - 1; ++x, from += 3) to[x] = ExchangeRedAndBlue(ReadLittle32(from));
  if (x < count) to[x] = from[2] | (from[1] << 8) | (static_cast<ColourValue>(from[0]) << 16);
}

// Writes `count` colour values as pixels at `to` (3 bytes each).
inline void WriteBgrRow(const ColourValue* from, int count, std::uint8_t* to) {
  // Every pixel but the last is written as a word whose fourth byte the next pixel overwrites.
  int x = 0;
  for (; x < count - 1; ++x, to += 3) WriteLittle32(to, ExchangeRedAndBlue(from[x]));
  if (x < count) {
    to[0] = static_cast<std::uint8_t>(from[x] >> 16);
    to[1] = static_cast<std::uint8_t>(from[x] >> 8);
    to[2] = static_cast<std::uint8_t>(from[x]);
  }
}

}  // namespace quenlo
