#include "imaging/tests/ascii_picture.h"

#include <cstdint>
#include <sstream>

namespace quenlo::testing {

namespace {

void Put16(PictureBytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(PictureBytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Get32(const PictureBytes& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

std::size_t RowStride(int width, int bitsPerPixel) {
  return (static_cast<std::size_t>(width) * bitsPerPixel / 8 + 3) & ~std::size_t{3};
}

// File header and 40-byte info header for a bottom-up, uncompressed BMP.
PictureBytes BmpHeaders(int width, int height, int bitsPerPixel, std::size_t colourTableSize) {
  const std::size_t pixelOffset = 54 + colourTableSize;
  PictureBytes bytes(pixelOffset + RowStride(width, bitsPerPixel) * height, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
  Put32(bytes, 10, static_cast<std::uint32_t>(pixelOffset));
  Put32(bytes, 14, 40);
  Put32(bytes, 18, static_cast<std::uint32_t>(width));
  Put32(bytes, 22, static_cast<std::uint32_t>(height));
  Put16(bytes, 26, 1);
  Put16(bytes, 28, static_cast<std::uint16_t>(bitsPerPixel));
  Put32(bytes, 34, static_cast<std::uint32_t>(RowStride(width, bitsPerPixel) * height));
  Put32(bytes, 46, static_cast<std::uint32_t>(colourTableSize / 4));
  return bytes;
}

ColourValue ColourOfChar(char c, const std::map<char, ColourValue>& colours) {
  if (c == '#') return kBlack;
  if (c == '.') return kWhite;
  auto found = colours.find(c);
  return found != colours.end() ? found->second : kWhite;
}

}  // namespace

PictureBytes PictureFromColours(int width, int height, const std::vector<ColourValue>& pixels,
                                int bitsPerPixel) {
  PictureBytes bytes = BmpHeaders(width, height, bitsPerPixel, 0);
  const std::size_t stride = RowStride(width, bitsPerPixel);
  const int pixelSize = bitsPerPixel / 8;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const ColourValue colour = pixels[static_cast<std::size_t>(y) * width + x];
      const std::size_t at =
          54 + (height - 1 - y) * stride + static_cast<std::size_t>(x) * pixelSize;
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
  const int width = height ? static_cast<int>(art[0].size()) : 0;
  std::vector<ColourValue> pixels;
  for (const std::string& row : art)
    for (char c : row) pixels.push_back(ColourOfChar(c, colours));
  return PictureFromColours(width, height, pixels, bitsPerPixel);
}

PictureBytes EightBitPictureFromAscii(const AsciiArt& art) {
  const int height = static_cast<int>(art.size());
  const int width = height ? static_cast<int>(art[0].size()) : 0;
  PictureBytes bytes = BmpHeaders(width, height, 8, 8);
  Put32(bytes, 54, 0x000000);  // index 0: black
  Put32(bytes, 58, 0xFFFFFF);  // index 1: white
  const std::size_t stride = RowStride(width, 8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bytes[62 + (height - 1 - y) * stride + x] = art[y][x] == '#' ? 0 : 1;
  return bytes;
}

bool ColoursFromPicture(const PictureBytes& picture, int& width, int& height,
                        std::vector<ColourValue>& pixels) {
  if (picture.size() < 54 || picture[0] != 'B' || picture[1] != 'M') return false;
  const int bitsPerPixel = picture[28] | picture[29] << 8;
  if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
  width = static_cast<std::int32_t>(Get32(picture, 18));
  height = static_cast<std::int32_t>(Get32(picture, 22));
  const std::size_t offset = Get32(picture, 10);
  const std::size_t stride = RowStride(width, bitsPerPixel);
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
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (pixels[static_cast<std::size_t>(y) * width + x] == kBlack) points.push_back({x, y});
  return points;
}

bool RowOrderLess(const PixelPoint& a, const PixelPoint& b) {
  return a.y != b.y ? a.y < b.y : a.x < b.x;
}

bool ColumnOrderLess(const PixelPoint& a, const PixelPoint& b) {
  return a.x != b.x ? a.x < b.x : a.y < b.y;
}

std::string Describe(const PointList& points) {
  std::ostringstream text;
  for (const PixelPoint& point : points) text << '(' << point.x << ',' << point.y << ") ";
  return text.str();
}

}  // namespace quenlo::testing
