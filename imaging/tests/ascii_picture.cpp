/*
 * Builds test BMPs from ASCII art or colour lists and reads 24- or 32-bit BMPs back into colours,
 * art and black-point lists. Pictures are written as bottom-up, uncompressed BMPs from
 * top-row-first input, and read back the same way, so a picture made here gives back its own
 * colours.
 */
#include "imaging/tests/ascii_picture.h"

#include <cstdint>
#include <sstream>

#include "base/little_endian.h"
#include "imaging/bmp_format.h"

namespace quenlo::testing {

namespace {

using namespace bmp;

// The row size bmp::RowStride gives, with the width widened to 64 bits for the call.
std::size_t StrideOf(int width, int bitsPerPixel) {
  return static_cast<std::size_t>(RowStride(static_cast<std::uint64_t>(width), bitsPerPixel));
}

// File header and 40-byte info header for a bottom-up, uncompressed BMP.
PictureBytes BmpHeaders(int width, int height, int bitsPerPixel, std::size_t colourTableSize) {
  const std::size_t pixelOffset = kHeadersSize + colourTableSize;
  // Zero-filled, so every 24-bit pixel starts black and every 8-bit index starts at 0.
  PictureBytes bytes(pixelOffset + StrideOf(width, bitsPerPixel) * height, 0);
  WriteFileHeader(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                  static_cast<std::uint32_t>(pixelOffset));
  WriteInfoHeader(bytes.data() + kFileHeaderSize, width, height, bitsPerPixel,
                  static_cast<std::uint32_t>(colourTableSize / 4));
  return bytes;
}

ColourValue ColourOfChar(char c, const std::map<char, ColourValue>& colours) {
  // '#' and '.' are settled before the map is looked at, so the map cannot recolour them; any
  // other character not in it is white.
  if (c == '#') return kBlack;
  if (c == '.') return kWhite;
  auto found = colours.find(c);
  return found != colours.end() ? found->second : kWhite;
}

}  // namespace

PictureBytes PictureFromColours(int width, int height, const std::vector<ColourValue>& pixels,
                                int bitsPerPixel) {
  PictureBytes bytes = BmpHeaders(width, height, bitsPerPixel, 0);
  const std::size_t stride = StrideOf(width, bitsPerPixel);
  const int pixelSize = bitsPerPixel / 8;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // `pixels` holds the top row first, `width` entries a row; the BMP stores rows bottom-up,
      // hence height - 1 - y.
      const ColourValue colour = pixels[static_cast<std::size_t>(y) * width + x];
      const std::size_t at =
          kHeadersSize + (height - 1 - y) * stride + static_cast<std::size_t>(x) * pixelSize;
      // Blue comes from bits 16 to 23 and red from the low byte: 0x0000FF writes the bytes 00 00
      // FF, a red pixel. In a 32-bit picture the fourth byte stays 0.
      bytes[at] = static_cast<std::uint8_t>(colour >> 16);     // blue
      bytes[at + 1] = static_cast<std::uint8_t>(colour >> 8);  // green
      bytes[at + 2] = static_cast<std::uint8_t>(colour);       // red
    }
  }
  return bytes;
}

PictureBytes PictureFromAscii(const AsciiArt& art, int bitsPerPixel,
                              const std::map<char, ColourValue>& colours) {
  const int height = static_cast<int>(art.size());
  // Empty art gives a 0 x 0 picture; the width comes from the first row and the characters are
  // concatenated, so every row must be that long for the pixels to line up.
  const int width = height ? static_cast<int>(art[0].size()) : 0;
  std::vector<ColourValue> pixels;
  for (const std::string& row : art)
    for (char c : row) pixels.push_back(ColourOfChar(c, colours));
  return PictureFromColours(width, height, pixels, bitsPerPixel);
}

PictureBytes EightBitPictureFromAscii(const AsciiArt& art) {
  const int height = static_cast<int>(art.size());
  const int width = height ? static_cast<int>(art[0].size()) : 0;
  // Two palette entries of 4 bytes each, so the pixels start 8 bytes after the headers.
  PictureBytes bytes = BmpHeaders(width, height, 8, 8);
  WriteLittle32(bytes.data() + kHeadersSize, 0x000000);      // index 0: black
  WriteLittle32(bytes.data() + kHeadersSize + 4, 0xFFFFFF);  // index 1: white
  const std::size_t stride = StrideOf(width, 8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bytes[kHeadersSize + 8 + (height - 1 - y) * stride + x] = art[y][x] == '#' ? 0 : 1;
  return bytes;
}

bool ColoursFromPicture(const PictureBytes& picture, int& width, int& height,
                        std::vector<ColourValue>& pixels) {
  // Needs the 'BM' signature and complete headers; other bit depths are refused, as are negative
  // sizes (top-down rows) and pixel data past the end.
  if (picture.size() < kHeadersSize || picture[0] != 'B' || picture[1] != 'M') return false;
  const std::uint8_t* info = picture.data() + kFileHeaderSize;
  const int bitsPerPixel = ReadLittle16(info + kBitCountField);
  if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
  width = static_cast<std::int32_t>(ReadLittle32(info + kWidthField));
  height = static_cast<std::int32_t>(ReadLittle32(info + kHeightField));
  const std::size_t offset = ReadLittle32(picture.data() + kPixelOffsetField);
  const std::size_t stride = StrideOf(width, bitsPerPixel);
  // `width` and `height` have already been written when this check fails.
  if (width < 0 || height < 0 || offset + stride * height > picture.size()) return false;
  pixels.clear();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = offset + (height - 1 - y) * stride + x * (bitsPerPixel / 8);
      pixels.push_back(static_cast<ColourValue>(picture[at + 2]) | picture[at + 1] << 8 |
                       static_cast<ColourValue>(picture[at]) << 16);
    }
  }
  return true;
}

AsciiArt AsciiFromPicture(const PictureBytes& picture) {
  int width = 0;
  int height = 0;
  std::vector<ColourValue> pixels;
  if (!ColoursFromPicture(picture, width, height, pixels)) return {"<not a 24/32-bit BMP>"};
  // '?' stays at any colour that is neither exactly black nor exactly white.
  AsciiArt art(height, std::string(width, '?'));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const ColourValue colour = pixels[static_cast<std::size_t>(y) * width + x];
      if (colour == kBlack) art[y][x] = '#';
      if (colour == kWhite) art[y][x] = '.';
    }
  }
  return art;
}

PointList BlackPixelsOf(const PictureBytes& picture) {
  int width = 0;
  int height = 0;
  std::vector<ColourValue> pixels;
  PointList points;
  if (!ColoursFromPicture(picture, width, height, pixels)) return points;
  // Points come out in row order; a picture that cannot be read gives none.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (pixels[static_cast<std::size_t>(y) * width + x] == kBlack) points.push_back({x, y});
  return points;
}

// Orderings for sorting a PointList into row or column order before comparing it.
bool RowOrderLess(const PixelPoint& a, const PixelPoint& b) {
  return a.y != b.y ? a.y < b.y : a.x < b.x;
}

bool ColumnOrderLess(const PixelPoint& a, const PixelPoint& b) {
  return a.x != b.x ? a.x < b.x : a.y < b.y;
}

std::string Describe(const PointList& points) {
  std::ostringstream text;
  // Each point as (x,y) followed by a space, so the text ends with one.
  for (const PixelPoint& point : points) text << '(' << point.x << ',' << point.y << ") ";
  return text.str();
}

}  // namespace quenlo::testing
