/*
 * Writes the file header and a 40-byte info header for uncompressed rows at an address the caller
 * provides, using the field offsets above.
 */
#include "imaging/bmp_format.h"

#include "base/little_endian.h"

namespace quenlo::bmp {

void WriteFileHeader(std::uint8_t* at, std::uint32_t fileSize, std::uint32_t pixelOffset) {
  at[kSignatureField] = 'B';
  at[kSignatureField + 1] = 'M';
  WriteLittle32(at + kFileSizeField, fileSize);
  WriteLittle32(at + kReservedField, 0);
  WriteLittle32(at + kPixelOffsetField, pixelOffset);
}

void WriteInfoHeader(std::uint8_t* at, std::int32_t width, std::int32_t height, int bitsPerPixel,
                     std::uint32_t coloursUsed) {
  // Zeroing first leaves every field not written below, such as resolution and colours important,
  // at 0.
  for (std::size_t i = 0; i < kInfoHeaderSize; ++i) at[i] = 0;
  WriteLittle32(at + kHeaderSizeField, kInfoHeaderSize);
  WriteLittle32(at + kWidthField, static_cast<std::uint32_t>(width));
  WriteLittle32(at + kHeightField, static_cast<std::uint32_t>(height));
  WriteLittle16(at + kPlanesField, 1);
  WriteLittle16(at + kBitCountField, static_cast<std::uint32_t>(bitsPerPixel));
  WriteLittle32(at + kCompressionField, kCompressionRgb);
  // A negative height marks top-down rows, and the image size uses its magnitude. Height -3 at
  // width 1 and 24 bits gives 4 x 3 = 12 bytes.
  const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
  WriteLittle32(at + kSizeImageField,
                static_cast<std::uint32_t>(
                    RowStride(static_cast<std::uint32_t>(width), bitsPerPixel) * rows));
  WriteLittle32(at + kColoursUsedField, coloursUsed);
}

}  // namespace quenlo::bmp
