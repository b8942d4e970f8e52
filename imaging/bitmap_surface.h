// BitmapSurface: the pixel surface through which pipeline steps read and write a BMP picture.
//
// Load accepts BMP files only ("BM"; 1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed,
// run-length encoded (BI_RLE8 at 8 bits, BI_RLE4 at 4 bits) or with BI_BITFIELDS for 16/32
// bits; colour tables for 1/4/8 bits), with the 40-byte info header or a later one, or the
// 12-byte OS/2 core header (1, 4, 8 or 24 bits; Encode writes such a file with the info
// header it stands for). Every size, offset and count in the header is checked
// against the bytes before use, and pictures of more than kMaxPicturePixels pixels are
// refused: a refused or failed load leaves the surface empty. A file of width or height 0
// loads as a 0 x 0 picture ("without pixels").
//
// An empty surface has width and height -1, GetPixel returns 0 (black) everywhere, SetPixel
// does nothing, and Encode returns empty PictureBytes. On a loaded surface, positions outside
// the picture read as 0 (black) and writes there are ignored. Encode writes a BMP of the
// surface's own bit depth (file size and pixel-data offset to match, reserved words 0, the
// info header as loaded, rows bottom-up; run-length files are written uncompressed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "imaging/picture.h"

namespace quenlo {

// The address space that picture loading may take at its peak, per pixel of the picture: 23
// bytes in the portable road for an all-black picture loaded over one of its size (measured
// by imaging/bench/load_memory.cpp: decoded picture, canvas BMP, the original kept for a later
// black and white, point mask, a point per pixel, the previous picture), 7 for the main
// window's and the preview's copies, and 2 to spare.
constexpr std::int64_t kPeakLoadBytesPerPixel = 32;
// Largest picture (width x height) that the program accepts from a file: what fits in 2 GB at
// that rate, half of what the large-address-aware 32-bit program has on a 64-bit Windows (the
// other half for the program, its libraries and the gaps between blocks); 8192 x 8192.
// Fuzzing builds set a lower limit (QUENLO_FUZZ_MAX_PICTURE_PIXELS), so that a few bytes
// claiming a huge picture cost milliseconds instead of seconds; the checks are the same.
#ifdef QUENLO_FUZZ_MAX_PICTURE_PIXELS
constexpr std::int64_t kMaxPicturePixels = QUENLO_FUZZ_MAX_PICTURE_PIXELS;
#else
constexpr std::int64_t kMaxPicturePixels = (std::int64_t{1} << 31) / kPeakLoadBytesPerPixel;
#endif

// Why Load refused bytes. The checks run in this order, so bytes refused for one reason
// passed every check listed before it.
enum class BmpRefusal {
  kNone,                // loaded
  kNoSignature,         // fewer than 18 bytes, or no "BM"
  kHeaderSize,          // not 12 and not 40 to 1024, or the header runs past the end
  kBitsPerPixel,        // not 1, 4, 8, 16, 24 or 32 (not 1, 4, 8 or 24 with a core header)
  kNegativeWidth,       //
  kTooLarge,            // more than kMaxPicturePixels pixels
  kCompression,         // one the depth does not take, embedded JPEG/PNG, top-down run-length
  kMasksPastEnd,        // bit-field masks after a 40-byte header beyond the end
  kMasks,               // a mask whose bits are not contiguous, or wider than 16 bits at 16
  kColourTablePastEnd,  //
  kPixelOffset,         // inside the headers or the colour table, or past the end
  kRowsPastEnd,         // uncompressed rows beyond the end
  kRunLengthDataEnds,   // run-length data ends before its last row without an end mark
  kOutOfMemory,         // the rows could not be allocated
};

class BitmapSurface {
 public:
  BitmapSurface();
  ~BitmapSurface();
  BitmapSurface(BitmapSurface&&) noexcept;
  BitmapSurface& operator=(BitmapSurface&&) noexcept;
  BitmapSurface(const BitmapSurface&) = delete;
  BitmapSurface& operator=(const BitmapSurface&) = delete;

  // True on success; on failure the surface is empty and `refusal`, when given, says why
  // (kNone after a success).
  bool Load(const PictureBytes& bytes, BmpRefusal* refusal = nullptr);
  bool Load(const std::uint8_t* data, std::size_t size, BmpRefusal* refusal = nullptr);

  int Width() const;         // -1 when empty
  int Height() const;        // -1 when empty
  int BitsPerPixel() const;  // 0 when empty

  // Checked access: any position; outside the picture (or on an empty surface) reads black
  // and ignores writes.
  ColourValue GetPixel(int x, int y) const;
  void SetPixel(int x, int y, ColourValue colour);
  // Unchecked access, for loops that stay inside a loaded picture (0 <= x < Width(),
  // 0 <= y < Height()): no position test; anything else is undefined.
  ColourValue GetPixelUnchecked(int x, int y) const;
  void SetPixelUnchecked(int x, int y, ColourValue colour);

  PictureBytes Encode() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quenlo
