// The BMP file format as this program reads and writes it, written down once: the file header
// (BITMAPFILEHEADER), the info header (BITMAPINFOHEADER) and its later versions, and the OS/2
// core header (BITMAPCOREHEADER), as field offsets and sizes, the compression values, the row
// stride, and writers of the two headers of an uncompressed picture. Every reader and writer
// of BMP bytes (the bitmap surface, the 24-bit layout, the canvas, the preview, the tests)
// takes the layout from here. All fields are little-endian (base/little_endian.h); the caller
// checks that a field lies inside its bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quenlo::bmp {

// File header: "BM", file size, two reserved words, pixel-data offset.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kSignatureField = 0;
constexpr std::size_t kFileSizeField = 2;
constexpr std::size_t kReservedField = 6;  // two 16-bit words, 0
constexpr std::size_t kPixelOffsetField = 10;

// Header sizes, the first field of every info header version.
constexpr std::uint32_t kCoreHeaderSize = 12;  // BITMAPCOREHEADER (OS/2)
constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::uint32_t kV2HeaderSize = 52;    // the first that holds the RGB masks
constexpr std::uint32_t kV5HeaderSize = 124;   // BITMAPV5HEADER
constexpr std::size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;  // 54

// Info header fields, from the start of the info header.
constexpr std::size_t kHeaderSizeField = 0;
constexpr std::size_t kWidthField = 4;      // signed 32-bit
constexpr std::size_t kHeightField = 8;     // signed 32-bit; negative: rows stored top-down
constexpr std::size_t kPlanesField = 12;    // 16-bit, 1
constexpr std::size_t kBitCountField = 14;  // 16-bit
constexpr std::size_t kCompressionField = 16;
constexpr std::size_t kSizeImageField = 20;
constexpr std::size_t kColoursUsedField = 32;
constexpr std::size_t kColoursImportantField = 36;
constexpr std::size_t kMasksField = 40;  // red, green, blue masks (V2 and later)
constexpr std::size_t kV5ColourSpaceField = 56;
constexpr std::size_t kV5ProfileDataField = 112;
constexpr std::size_t kV5ProfileSizeField = 116;
constexpr std::uint32_t kColourSpaceSrgb = 0x73524742;  // 'sRGB'

// Core header fields (all 16-bit), from the start of the core header.
constexpr std::size_t kCoreWidthField = 4;
constexpr std::size_t kCoreHeightField = 6;
constexpr std::size_t kCorePlanesField = 8;
constexpr std::size_t kCoreBitCountField = 10;

// Compression values.
constexpr std::uint32_t kCompressionRgb = 0;  // BI_RGB, uncompressed
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitfields = 3;
constexpr std::uint32_t kCompressionAlphaBitfields = 6;

// Bytes of one stored row: width x bits, rounded up to a multiple of 4 bytes. For 24 bits
// that is 3W + (W mod 4).
constexpr std::uint64_t RowStride(std::uint64_t width, int bitsPerPixel) {
  return (width * static_cast<std::uint64_t>(bitsPerPixel) + 31) / 32 * 4;
}

// Writes a file header at `at` (kFileHeaderSize bytes): "BM", the sizes given, reserved 0.
void WriteFileHeader(std::uint8_t* at, std::uint32_t fileSize, std::uint32_t pixelOffset);

// Writes a 40-byte info header at `at` for uncompressed rows stored bottom-up: one plane, the
// image size of those rows, `coloursUsed` colour table entries, the other fields 0.
void WriteInfoHeader(std::uint8_t* at, std::int32_t width, std::int32_t height, int bitsPerPixel,
                     std::uint32_t coloursUsed);

}  // namespace quenlo::bmp
