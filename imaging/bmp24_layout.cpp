#include "imaging/bmp24_layout.h"

namespace quenlo {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderMinSize = 40;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB

}  // namespace

bool ReadBmp24Layout(const std::uint8_t* data, std::size_t size, Bmp24Layout& layout) {
  if (data == nullptr || size < kFileHeaderSize + kInfoHeaderMinSize) return false;
  if (data[0] != 'B' || data[1] != 'M') return false;
  const std::uint32_t infoSize = ReadLittle32(data + 14);
  const auto width = static_cast<std::int32_t>(ReadLittle32(data + 18));
  const auto height = static_cast<std::int32_t>(ReadLittle32(data + 22));
  const std::uint16_t bitsPerPixel = ReadLittle16(data + 28);
  const std::uint32_t compression = ReadLittle32(data + 30);
  const std::uint32_t pixelOffset = ReadLittle32(data + 10);
  if (infoSize < kInfoHeaderMinSize || bitsPerPixel != 24 || compression != kUncompressed)
    return false;
  if (width < 0 || height < 0) return false;
  if (pixelOffset < kFileHeaderSize + kInfoHeaderMinSize) return false;
  const std::uint64_t rowStride = (3 * static_cast<std::uint64_t>(width) + 3) & ~std::uint64_t{3};
  const std::uint64_t end = pixelOffset + rowStride * static_cast<std::uint64_t>(height);
  if (end > size) return false;
  layout.width = width;
  layout.height = height;
  layout.pixelOffset = pixelOffset;
  layout.rowStride = static_cast<std::size_t>(rowStride);
  return true;
}

bool IsPlainBmp24(const std::uint8_t* data, std::size_t size, Bmp24Layout& layout) {
  // A picture without pixels is left to the surface, which encodes any such picture as 0 x 0.
  if (!ReadBmp24Layout(data, size, layout) || layout.width == 0 || layout.height == 0) {
    return false;
  }
  const std::size_t pixelBytes = layout.rowStride * static_cast<std::size_t>(layout.height);
  return layout.pixelOffset == kFileHeaderSize + kInfoHeaderMinSize &&
         ReadLittle32(data + 14) == kInfoHeaderMinSize && size == layout.pixelOffset + pixelBytes &&
         ReadLittle32(data + 2) == size && ReadLittle32(data + 6) == 0 &&  // reserved words
         ReadLittle32(data + 34) == pixelBytes &&                          // image size
         ReadLittle32(data + 46) == 0 && ReadLittle32(data + 50) == 0;  // colours used, important
}

}  // namespace quenlo
