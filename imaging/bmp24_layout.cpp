/*
 * Reads the file and info headers of an uncompressed 24-bit BMP and checks that its pixel rows fit
 * inside the bytes, recording width, height, pixel offset and stride in a Bmp24Layout.
 * IsPlainBmp24 runs that check first, then also demands the exact 54-byte-header form with every
 * size field filled in.
 */
#include "imaging/bmp24_layout.h"

#include "imaging/bmp_format.h"

namespace quenlo {

using namespace bmp;

bool ReadBmp24Layout(const std::uint8_t* data, std::size_t size, Bmp24Layout& layout) {
  if (data == nullptr || size < kHeadersSize) return false;
  if (data[kSignatureField] != 'B' || data[kSignatureField + 1] != 'M') return false;
  const std::uint8_t* info = data + kFileHeaderSize;
  const std::uint32_t infoSize = ReadLittle32(info + kHeaderSizeField);
  const auto width = static_cast<std::int32_t>(ReadLittle32(info + kWidthField));
  const auto height = static_cast<std::int32_t>(ReadLittle32(info + kHeightField));
  const std::uint16_t bitsPerPixel = ReadLittle16(info + kBitCountField);
  const std::uint32_t compression = ReadLittle32(info + kCompressionField);
  const std::uint32_t pixelOffset = ReadLittle32(data + kPixelOffsetField);
  // Any header of 40 bytes or more passes, but a 12-byte core header is refused because the fields
  // above are read at info-header offsets.
  if (infoSize < kInfoHeaderSize || bitsPerPixel != 24 || compression != kCompressionRgb)
    return false;
  if (width < 0 || height < 0) return false;
  // The pixel data may not begin inside the two headers.
  if (pixelOffset < kHeadersSize) return false;
  const std::uint64_t rowStride = RowStride(static_cast<std::uint64_t>(width), 24);
  // Uses 64-bit arithmetic so the sum cannot wrap. Width 5 gives stride 16 (15 bytes padded to
  // 16), so height 10 at offset 54 ends at byte 214.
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
  const std::uint8_t* info = data + kFileHeaderSize;
  const std::size_t pixelBytes = layout.rowStride * static_cast<std::size_t>(layout.height);
  // Every field must match the exact form, so the file is 54 bytes plus the rows. For 2 x 1 that
  // means stride 8, file size 62 and image size 8.
  return layout.pixelOffset == kHeadersSize &&
         ReadLittle32(info + kHeaderSizeField) == kInfoHeaderSize &&
         size == layout.pixelOffset + pixelBytes && ReadLittle32(data + kFileSizeField) == size &&
         ReadLittle32(data + kReservedField) == 0 &&
         ReadLittle32(info + kSizeImageField) == pixelBytes &&
         ReadLittle32(info + kColoursUsedField) == 0 &&
         ReadLittle32(info + kColoursImportantField) == 0;
}

}  // namespace quenlo
