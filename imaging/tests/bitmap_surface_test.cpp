#include "imaging/bitmap_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/little_endian.h"
#include "imaging/bmp_format.h"

namespace quenlo {
namespace {

using namespace bmp;
constexpr std::size_t kInfo = kFileHeaderSize;  // where the info header's fields start

constexpr ColourValue kRed = 0x0000FF;
constexpr ColourValue kGreen = 0x00FF00;
constexpr ColourValue kBlue = 0xFF0000;

// A 2 x 2, 24-bit, bottom-up BMP: top row red, white; bottom row blue, green.
const PictureBytes k24Bit2x2 = {
    'B',  'M',                                // signature
    70,   0,   0,    0,                       // file size: 54 + 2 rows of 8 bytes
    0,    0,   0,    0,                       // reserved words
    54,   0,   0,    0,                       // pixel-data offset
    40,   0,   0,    0,                       // info header size
    2,    0,   0,    0,                       // width 2
    2,    0,   0,    0,                       // height 2 (positive: bottom-up)
    1,    0,                                  // planes
    24,   0,                                  // bits per pixel
    0,    0,   0,    0,                       // BI_RGB
    16,   0,   0,    0,                       // image size
    0,    0,   0,    0,    0,    0,    0, 0,  // resolution
    0,    0,   0,    0,    0,    0,    0, 0,  // colours used, colours important
    0xFF, 0,   0,    0,    0xFF, 0,    0, 0,  // row y=1: blue, green, 2 bytes padding
    0,    0,   0xFF, 0xFF, 0xFF, 0xFF, 0, 0,  // row y=0: red, white, 2 bytes padding
};

// A 10 x 1, 1-bit BMP with a black-and-white colour table; pixels 0, 3 and 9 are white.
const PictureBytes k1Bit10x1 = {
    'B',        'M',                              // signature
    66,         0,          0,    0,              // file size: 62 + 1 row of 4 bytes
    0,          0,          0,    0,              // reserved words
    62,         0,          0,    0,              // pixel-data offset: 54 + 2 table entries
    40,         0,          0,    0,              // info header size
    10,         0,          0,    0,              // width 10
    1,          0,          0,    0,              // height 1
    1,          0,                                // planes
    1,          0,                                // bits per pixel
    0,          0,          0,    0,              // BI_RGB
    4,          0,          0,    0,              // image size
    0,          0,          0,    0, 0, 0, 0, 0,  // resolution
    2,          0,          0,    0, 0, 0, 0, 0,  // colours used 2, colours important
    0,          0,          0,    0,              // entry 0: black
    0xFF,       0xFF,       0xFF, 0,              // entry 1: white
    0b10010000, 0b01000000, 0,    0,              // bits 1001000001, padded to 4 bytes
};

// A 2 x 1, 1-bit OS/2 bitmap: the 12-byte core header and 3-byte colour table entries.
const PictureBytes kOs2OneBit2x1 = {
    'B',  'M',           // signature
    36,   0,   0,    0,  // file size: 32 + 1 row of 4 bytes
    0,    0,   0,    0,  // reserved words
    32,   0,   0,    0,  // pixel-data offset: 26 + 2 entries of 3 bytes
    12,   0,   0,    0,  // core header size
    2,    0,   1,    0,  // width 2, height 1 (16 bits each)
    1,    0,   1,    0,  // planes, bits per pixel
    0,    0,   0xFF,     // entry 0: red (blue, green, red)
    0xFF, 0,   0,        // entry 1: blue
    0x40, 0,   0,    0,  // bits 01: red, blue; padded to 4 bytes
};

// Builds a bottom-up BMP with a 40-byte info header around the given parts.
struct BmpParts {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> masks;    // written after the info header
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB, written as blue, green, red, 0
  std::uint32_t coloursUsed = 0;
  std::vector<std::uint8_t> pixels;  // the pixel data as stored
};

PictureBytes BuildBmp(const BmpParts& parts) {
  const std::size_t offset = kHeadersSize + 4 * parts.masks.size() + 4 * parts.palette.size();
  PictureBytes out(offset + parts.pixels.size());
  WriteFileHeader(out.data(), static_cast<std::uint32_t>(out.size()),
                  static_cast<std::uint32_t>(offset));
  std::uint8_t* info = out.data() + kFileHeaderSize;
  WriteInfoHeader(info, parts.width, parts.height, parts.bits, parts.coloursUsed);
  WriteLittle32(info + kCompressionField, parts.compression);
  WriteLittle32(info + kSizeImageField, static_cast<std::uint32_t>(parts.pixels.size()));
  std::uint8_t* p = out.data() + kHeadersSize;
  for (std::uint32_t m : parts.masks) WriteLittle32(std::exchange(p, p + 4), m);
  for (std::uint32_t c : parts.palette) WriteLittle32(std::exchange(p, p + 4), c);
  std::copy(parts.pixels.begin(), parts.pixels.end(), p);
  return out;
}

std::uint32_t Read32(const PictureBytes& b, std::size_t at) { return ReadLittle32(b.data() + at); }

// The picture as rows of colour values, top row first.
std::vector<std::vector<ColourValue>> PixelsOf(const BitmapSurface& s) {
  std::vector<std::vector<ColourValue>> rows(s.Height() > 0 ? s.Height() : 0);
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) rows[y].push_back(s.GetPixel(x, y));
  }
  return rows;
}

using Rows = std::vector<std::vector<ColourValue>>;

TEST(BitmapSurface, EmptySurfaceHasNoPixels) {
  BitmapSurface s;
  EXPECT_EQ(s.Width(), -1);
  EXPECT_EQ(s.Height(), -1);
  EXPECT_EQ(s.BitsPerPixel(), 0);
  s.SetPixel(0, 0, kWhite);
  EXPECT_EQ(s.GetPixel(0, 0), kBlack);
  EXPECT_TRUE(s.Encode().empty());
}

TEST(BitmapSurface, Loads24BitAndEncodesTheSameBytes) {
  BitmapSurface s;
  ASSERT_TRUE(s.Load(k24Bit2x2));
  EXPECT_EQ(s.Width(), 2);
  EXPECT_EQ(s.Height(), 2);
  EXPECT_EQ(s.BitsPerPixel(), 24);
  EXPECT_EQ(PixelsOf(s), (Rows{{kRed, kWhite}, {kBlue, kGreen}}));
  EXPECT_EQ(s.Encode(), k24Bit2x2);
}

TEST(BitmapSurface, Os2CoreHeaderLoadsAndEncodesAsAnInfoHeader) {
  BitmapSurface s;
  ASSERT_TRUE(s.Load(kOs2OneBit2x1));
  EXPECT_EQ(PixelsOf(s), (Rows{{kRed, kBlue}}));
  const PictureBytes out = s.Encode();
  ASSERT_EQ(out.size(), 54u + 8 + 4);
  EXPECT_EQ(Read32(out, 10), 62u);  // two 4-byte entries after the info header
  EXPECT_EQ(Read32(out, 14), 40u);
  EXPECT_EQ(Read32(out, 18), 2u);
  EXPECT_EQ(Read32(out, 22), 1u);
  BitmapSurface again;
  ASSERT_TRUE(again.Load(out));
  EXPECT_EQ(PixelsOf(again), PixelsOf(s));
  // 16 and 32 bits belong to later headers.
  PictureBytes sixteen = kOs2OneBit2x1;
  sixteen[24] = 16;
  BmpRefusal reason = BmpRefusal::kNone;
  EXPECT_FALSE(s.Load(sixteen, &reason));
  EXPECT_EQ(reason, BmpRefusal::kBitsPerPixel);
  // Pixels where the colour table would start: no colours at all (found by the fuzzer: such
  // a file loaded, and its encoding, whose colour count 0 means "every colour", did not).
  PictureBytes noTable = kOs2OneBit2x1;
  WriteLittle32(noTable.data() + kPixelOffsetField, kFileHeaderSize + kCoreHeaderSize);
  EXPECT_FALSE(s.Load(noTable, &reason));
  EXPECT_EQ(reason, BmpRefusal::kColourTablePastEnd);
}

TEST(BitmapSurface, SetPixelWritesBlueGreenRedBytes) {
  BitmapSurface s;
  ASSERT_TRUE(s.Load(k24Bit2x2));
  s.SetPixel(1, 1, 0x123456);
  EXPECT_EQ(s.GetPixel(1, 1), 0x123456u);
  const PictureBytes out = s.Encode();
  // Pixel (1, 1) is in the file's first row, at 54 + 3.
  EXPECT_EQ(out[57], 0x12);
  EXPECT_EQ(out[58], 0x34);
  EXPECT_EQ(out[59], 0x56);
}

TEST(BitmapSurface, PositionsOutsideReadBlackAndIgnoreWrites) {
  BitmapSurface s;
  ASSERT_TRUE(s.Load(k24Bit2x2));
  const std::pair<int, int> outside[] = {{-1, 0},      {2, 0},       {0, -1},           {0, 2},
                                         {INT_MIN, 0}, {0, INT_MAX}, {INT_MAX, INT_MIN}};
  for (auto [x, y] : outside) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(s.GetPixel(x, y), kBlack);
    s.SetPixel(x, y, kRed);
  }
  EXPECT_EQ(s.Encode(), k24Bit2x2);
}

TEST(BitmapSurface, OneBitPixelsAcrossByteBoundaries) {
  BitmapSurface s;
  ASSERT_TRUE(s.Load(k1Bit10x1));
  EXPECT_EQ(s.BitsPerPixel(), 1);
  EXPECT_EQ(
      PixelsOf(s),
      (Rows{{kWhite, kBlack, kBlack, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite}}));
  // Writes pick the nearest table entry.
  s.SetPixel(0, 0, 0x202020);
  s.SetPixel(8, 0, 0xE0E0E0);
  EXPECT_EQ(s.GetPixel(0, 0), kBlack);
  EXPECT_EQ(s.GetPixel(8, 0), kWhite);
  const PictureBytes out = s.Encode();
  ASSERT_EQ(out.size(), k1Bit10x1.size());
  EXPECT_EQ(out[62], 0b00010000);
  EXPECT_EQ(out[63], 0b11000000);
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 62),
            std::vector<std::uint8_t>(k1Bit10x1.begin(), k1Bit10x1.begin() + 62));
}

TEST(BitmapSurface, FourAndEightBitPalettes) {
  // 3 x 1 at 4 bits: indices 2, 1, 0 in nibbles; 3 table entries.
  BmpParts four{3, 1, 4, 0, {}, {0x000000, 0xFF0000, 0x00FF00}, 3, {0x21, 0x00, 0, 0}};
  BitmapSurface s;
  ASSERT_TRUE(s.Load(BuildBmp(four)));
  // Table entries are 0x00RRGGBB; colour values are 0x00BBGGRR.
  EXPECT_EQ(PixelsOf(s), (Rows{{kGreen, kRed, kBlack}}));
  s.SetPixel(2, 0, 0x10F010);  // nearest: green
  s.SetPixel(0, 0, 0x0000F0);  // nearest: red
  EXPECT_EQ(PixelsOf(s), (Rows{{kRed, kRed, kGreen}}));
  EXPECT_EQ(BuildBmp({3, 1, 4, 0, {}, {0x000000, 0xFF0000, 0x00FF00}, 3, {0x11, 0x20, 0, 0}}),
            s.Encode());

  // 8 bits, 2 x 2 top-down; index 7 is past the 3-entry table and reads black.
  BmpParts eight{2,
                 -2,
                 8,
                 0,
                 {},
                 {0x0000FF, 0x123456, 0xFFFFFF},
                 3,
                 {0, 1, 0, 0,    // top row: table 0, 1
                  2, 7, 0, 0}};  // bottom row: table 2, out of table
  ASSERT_TRUE(s.Load(BuildBmp(eight)));
  EXPECT_EQ(PixelsOf(s), (Rows{{kBlue, 0x563412}, {kWhite, kBlack}}));
}

TEST(BitmapSurface, SixteenAndThirtyTwoBitMasks) {
  struct Case {
    const char* name;
    BmpParts parts;
    ColourValue expected;  // pixel (0, 0)
  };
  const Case cases[] = {
      // 5-5-5 without masks: red 31, green 0, blue 16 = 0b0'11111'00000'10000.
      {"16 bits 5-5-5", {1, 1, 16, 0, {}, {}, 0, {0x10, 0x7C, 0, 0}}, 0x8400FF},
      // 5-6-5 masks: red 0, green 63, blue 0.
      {"16 bits 5-6-5",
       {1, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {}, 0, {0xE0, 0x07, 0, 0}},
       0x00FF00},
      // 32 bits without masks: blue, green, red, unused.
      {"32 bits", {1, 1, 32, 0, {}, {}, 0, {0x11, 0x22, 0x33, 0x99}}, 0x112233},
      // 32 bits, red in the top byte.
      {"32 bits masks",
       {1, 1, 32, 3, {0xFF000000, 0x00FF0000, 0x0000FF00}, {}, 0, {0x00, 0x30, 0x20, 0x10}},
       0x302010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapSurface s;
    const PictureBytes bytes = BuildBmp(c.parts);
    ASSERT_TRUE(s.Load(bytes));
    EXPECT_EQ(s.GetPixel(0, 0), c.expected);
    EXPECT_EQ(s.Encode(), bytes);
    s.SetPixel(0, 0, kWhite);
    EXPECT_EQ(s.GetPixel(0, 0), kWhite);
    s.SetPixel(0, 0, c.expected);
    EXPECT_EQ(s.GetPixel(0, 0), c.expected);
  }
}

TEST(BitmapSurface, RunLengthFilesExpandAndEncodeUncompressed) {
  const std::vector<std::uint32_t> blackRedWhite = {0x000000, 0xFF0000, 0xFFFFFF};
  struct Case {
    const char* name;
    BmpParts parts;
    Rows expected;
  };
  const Case cases[] = {
      {"8 bits",
       {4,
        2,
        8,
        1,
        {},
        blackRedWhite,
        3,
        {3, 1,              // bottom row: a run of three 1s
         0, 0,              // end of row (the fourth pixel stays 0)
         0, 3, 2, 1, 2, 0,  // top row: three indices as they are, padded to even
         0, 1}},            // end of picture
       {{kWhite, kRed, kWhite, kBlack}, {kRed, kRed, kRed, kBlack}}},
      {"4 bits",
       {4,
        2,
        4,
        2,
        {},
        blackRedWhite,
        3,
        {4, 0x12,     // bottom row: four pixels alternating 1, 2
         0, 0,        // end of row
         0, 2, 2, 0,  // move 2 right, 0 up
         2, 0x21,     // two pixels 2, 1
         0, 1}},      // end of picture
       {{kBlack, kBlack, kWhite, kRed}, {kRed, kWhite, kRed, kWhite}}},
      {"runs past the edge are dropped",
       {2, 1, 8, 1, {}, blackRedWhite, 3, {5, 2, 0, 1}},
       {{kWhite, kWhite}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureBytes file = BuildBmp(c.parts);
    BitmapSurface s;
    ASSERT_TRUE(s.Load(file));
    EXPECT_EQ(PixelsOf(s), c.expected);
    const PictureBytes encoded = s.Encode();
    EXPECT_EQ(Read32(encoded, 30), 0u);  // BI_RGB
    BitmapSurface again;
    ASSERT_TRUE(again.Load(encoded));
    EXPECT_EQ(PixelsOf(again), c.expected);
    for (std::size_t length = 0; length + 2 < file.size(); ++length) {
      EXPECT_FALSE(s.Load(file.data(), length)) << length;
    }
  }
  // Run-length rows cannot be stored top-down.
  BitmapSurface s;
  EXPECT_FALSE(s.Load(BuildBmp({1, -1, 8, 1, {}, blackRedWhite, 3, {1, 0, 0, 1}})));
}

TEST(BitmapSurface, TopDownReadsLikeBottomUpAndEncodesBottomUp) {
  PictureBytes topDown = k24Bit2x2;
  WriteLittle32(topDown.data() + kInfo + kHeightField, static_cast<std::uint32_t>(-2));
  // Swap the two rows so that the picture is the same.
  std::swap_ranges(topDown.begin() + 54, topDown.begin() + 62, topDown.begin() + 62);
  BitmapSurface s;
  ASSERT_TRUE(s.Load(topDown));
  EXPECT_EQ(PixelsOf(s), (Rows{{kRed, kWhite}, {kBlue, kGreen}}));
  EXPECT_EQ(s.Encode(), k24Bit2x2);
}

TEST(BitmapSurface, PictureWithoutPixelsIsZeroByZero) {
  for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
    BitmapSurface s;
    ASSERT_TRUE(s.Load(BuildBmp({w, h, 24, 0, {}, {}, 0, {}})));
    EXPECT_EQ(s.Width(), 0);
    EXPECT_EQ(s.Height(), 0);
    EXPECT_EQ(s.GetPixel(0, 0), kBlack);
    const PictureBytes out = s.Encode();
    ASSERT_EQ(out.size(), 54u);
    EXPECT_EQ(Read32(out, 2), 54u);
    EXPECT_EQ(Read32(out, 10), 54u);
    EXPECT_EQ(Read32(out, 18), 0u);
    EXPECT_EQ(Read32(out, 22), 0u);
  }
}

TEST(BitmapSurface, DamagedHeadersAreRefusedForTheirOwnReason) {
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    int width;  // 2 for a 16-bit patch, 4 for 32
    BmpRefusal reason;
  };
  using R = BmpRefusal;
  const Case cases[] = {
      {"signature", kSignatureField, 'B' | ('X' << 8), 2, R::kNoSignature},
      {"pixel offset past the end", kPixelOffsetField, 1000, 4, R::kPixelOffset},
      {"pixel offset inside the header", kPixelOffsetField, 20, 4, R::kPixelOffset},
      {"pixel offset so that rows overrun", kPixelOffsetField, 56, 4, R::kRowsPastEnd},
      {"header size 11", kInfo + kHeaderSizeField, 11, 4, R::kHeaderSize},
      {"header size past the end", kInfo + kHeaderSizeField, 100, 4, R::kHeaderSize},
      {"negative width", kInfo + kWidthField, static_cast<std::uint32_t>(-2), 4, R::kNegativeWidth},
      {"width too large for the bytes", kInfo + kWidthField, 3, 4, R::kRowsPastEnd},
      {"height too large for the bytes", kInfo + kHeightField, 3, 4, R::kRowsPastEnd},
      {"most negative height", kInfo + kHeightField, 0x80000000u, 4, R::kTooLarge},
      {"absurd width x height", kInfo + kWidthField, 0x7FFFFFFF, 4, R::kTooLarge},
      {"2 bits per pixel", kInfo + kBitCountField, 2, 2, R::kBitsPerPixel},
      {"run-length compression at 24 bits", kInfo + kCompressionField, kCompressionRle8, 4,
       R::kCompression},
      {"bit fields at 24 bits", kInfo + kCompressionField, kCompressionBitfields, 4,
       R::kCompression},
      {"embedded PNG", kInfo + kCompressionField, 5, 4, R::kCompression},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureBytes bytes = k24Bit2x2;
    if (c.width == 2) {
      WriteLittle16(bytes.data() + c.at, c.value);
    } else {
      WriteLittle32(bytes.data() + c.at, c.value);
    }
    BitmapSurface s;
    BmpRefusal reason = BmpRefusal::kNone;
    EXPECT_FALSE(s.Load(bytes, &reason));
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(s.Width(), -1);
    EXPECT_EQ(s.Height(), -1);
    EXPECT_TRUE(s.Encode().empty());
  }
}

TEST(BitmapSurface, DamagedTablesAndMasksAreRefusedForTheirOwnReason) {
  struct Case {
    const char* name;
    BmpParts parts;
    BmpRefusal reason;
  };
  using R = BmpRefusal;
  const Case cases[] = {
      {"colour table longer than the file",
       {1, 1, 8, 0, {}, {0}, 0x40000000, {0, 0, 0, 0}},
       R::kColourTablePastEnd},
      {"default 256-entry table missing",
       {1, 1, 8, 0, {}, {0, 0}, 0, {0, 0, 0, 0}},
       R::kColourTablePastEnd},
      {"masks missing", {1, 1, 16, 3, {}, {}, 0, {}}, R::kMasksPastEnd},
      {"mask with a gap", {1, 1, 16, 3, {0xF00F, 0x00F0, 0}, {}, 0, {0, 0, 0, 0}}, R::kMasks},
      {"16-bit mask wider than 16 bits",
       {1, 1, 16, 3, {0xFF0000, 0xFF00, 0xFF}, {}, 0, {0, 0, 0, 0}},
       R::kMasks},
      {"run-length data without its end",
       {2, 2, 8, kCompressionRle8, {}, {0, 0xFFFFFF}, 2, {2, 1, 0, 0}},
       R::kRunLengthDataEnds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapSurface s;
    BmpRefusal reason = BmpRefusal::kNone;
    EXPECT_FALSE(s.Load(BuildBmp(c.parts), &reason));
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(s.Width(), -1);
  }
}

TEST(BitmapSurface, EveryTruncationIsRefused) {
  for (const PictureBytes* file : {&k24Bit2x2, &k1Bit10x1}) {
    for (std::size_t length = 0; length < file->size(); ++length) {
      BitmapSurface s;
      EXPECT_FALSE(s.Load(file->data(), length)) << length;
      EXPECT_EQ(s.Width(), -1);
    }
  }
  BitmapSurface s;
  EXPECT_FALSE(s.Load(nullptr, 0));
}

TEST(BitmapSurface, FailedLoadEmptiesALoadedSurface) {
  BitmapSurface s;
  ASSERT_TRUE(s.Load(k24Bit2x2));
  EXPECT_FALSE(s.Load(PictureBytes{'B', 'M'}));
  EXPECT_EQ(s.Width(), -1);
  EXPECT_EQ(s.GetPixel(0, 0), kBlack);
  EXPECT_TRUE(s.Encode().empty());
}

TEST(BitmapSurface, PixelLimitIsTheLargestPictureLoaded) {
  // A square picture of exactly the limit (8192 x 8192; 1000 x 1000 in fuzzing builds), in
  // 1 bit per pixel to keep the file small.
  const std::int32_t side = static_cast<std::int32_t>(std::sqrt(kMaxPicturePixels));
  ASSERT_EQ(static_cast<std::int64_t>(side) * side, kMaxPicturePixels);
  const auto oneBit = [](std::int32_t width, std::int32_t height) {
    const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    const std::size_t rows = static_cast<std::size_t>(std::abs(height));
    return BuildBmp(
        {width, height, 1, 0, {}, {0, 0xFFFFFF}, 2, std::vector<std::uint8_t>(stride * rows)});
  };
  BitmapSurface s;
  EXPECT_TRUE(s.Load(oneBit(side, side)));
  EXPECT_EQ(s.Width(), side);
  EXPECT_FALSE(s.Load(oneBit(side + 1, side)));
  EXPECT_FALSE(s.Load(oneBit(side, -(side + 1))));
}

TEST(BitmapSurface, MovedFromSurfaceIsEmpty) {
  BitmapSurface a;
  ASSERT_TRUE(a.Load(k24Bit2x2));
  BitmapSurface b(std::move(a));
  EXPECT_EQ(b.GetPixel(0, 0), kRed);
  EXPECT_EQ(a.Width(), -1);  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  EXPECT_EQ(a.GetPixel(0, 0), kBlack);
  a.SetPixel(0, 0, kWhite);
  EXPECT_TRUE(a.Encode().empty());
  EXPECT_TRUE(a.Load(k24Bit2x2));
  EXPECT_EQ(a.GetPixel(0, 0), kRed);
}

}  // namespace
}  // namespace quenlo
