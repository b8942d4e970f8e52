// Picture decoding, picture sizes of files, and the canvas.
//
// The pictures in tests/pictures are made by make_pictures.py (ImageMagick): one drawing saved
// in every format and layout the decoders read, pictures with transparency next to the same
// picture flattened onto white, and damaged files.
#include "imaging/canvas.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "imaging/bitmap_surface.h"
#include "imaging/picture_operations.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The largest single allocation while `gTrackAllocations` is set: shows that a picture over
// the limit is refused before its pixels are allocated. Allocations of at least
// `gFailAllocationsFrom` bytes throw std::bad_alloc, as they would on a machine short of memory.
namespace {
std::atomic<bool> gTrackAllocations{false};
std::atomic<std::size_t> gLargestAllocation{0};
constexpr std::size_t kNoFailure = static_cast<std::size_t>(-1);
std::atomic<std::size_t> gFailAllocationsFrom{kNoFailure};
// How many allocations of exactly `gCountedSize` bytes were made (a decoded picture's pixels).
std::atomic<std::size_t> gCountedSize{0};
std::atomic<int> gCountedAllocations{0};
}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // malloc and free on both sides
#endif
void* operator new(std::size_t size) {
  if (gTrackAllocations && size > gLargestAllocation) gLargestAllocation = size;
  if (size >= gFailAllocationsFrom) throw std::bad_alloc();
  if (size == gCountedSize) ++gCountedAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace quenlo {
namespace {

namespace fs = std::filesystem;

const fs::path kPictures = QUENLO_TEST_PICTURES;

// The drawing of make_pictures.py, with its legend.
const std::vector<std::string> kReferenceArt = {
    "RGBWKY-", "GBWKY-T", "BWKY-TR", "WKY-TRG", "KY-TRGB",
};
const std::map<char, ColourValue> kLegend = {
    {'R', 0x0000FF}, {'G', 0x00FF00}, {'B', 0xFF0000}, {'W', 0xFFFFFF},
    {'K', 0x000000}, {'Y', 0x00FFFF}, {'-', 0x808080}, {'T', 0x64C80C},
};

DecodedPicture FromArt(const std::vector<std::string>& art) {
  DecodedPicture picture;
  picture.height = static_cast<int>(art.size());
  picture.width = art.empty() ? 0 : static_cast<int>(art[0].size());
  for (const std::string& row : art) {
    for (char c : row) picture.pixels.push_back(kLegend.at(c));
  }
  return picture;
}

// make_pictures.py's gradient: 20 x 3, over 16 colours.
DecodedPicture Gradient() {
  DecodedPicture picture{20, 3, {}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 20; ++x) {
      picture.pixels.push_back(static_cast<ColourValue>(x * 12) | (255u - x * 12) << 8 |
                               static_cast<ColourValue>((x * 40 + y * 90) % 256) << 16);
    }
  }
  return picture;
}

std::vector<std::uint8_t> Bytes(const std::string& name) { return ReadFileBytes(kPictures / name); }

DecodedPicture Decode(const std::vector<std::uint8_t>& bytes) {
  DecodedPicture picture;
  EXPECT_TRUE(DecodePicture(bytes.data(), bytes.size(), picture));
  return picture;
}

// Largest difference of any colour level between two pictures of the same size.
int LargestDifference(const DecodedPicture& a, const DecodedPicture& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                             static_cast<int>((b.pixels[i] >> shift) & 0xFF));
      largest = std::max(largest, d);
    }
  }
  return largest;
}

void ExpectSamePicture(const DecodedPicture& actual, const DecodedPicture& expected,
                       int tolerance = 0) {
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  ASSERT_EQ(actual.pixels.size(), static_cast<std::size_t>(actual.width) * actual.height);
  EXPECT_LE(LargestDifference(actual, expected), tolerance);
}

TEST(DecodePicture, SameDrawingInEveryFormatGivesTheSamePixels) {
  struct Case {
    const char* file;
    DecodedPicture expected;
    int tolerance;
  };
  const DecodedPicture reference = FromArt(kReferenceArt);
  const Case cases[] = {
      {"reference_rgb.png", reference, 0},
      {"reference_palette.png", reference, 0},
      {"reference_interlaced.png", reference, 0},
      {"reference_16bit.png", reference, 0},
      {"reference_opaque_alpha.png", reference, 0},
      {"reference.gif", reference, 0},
      {"reference_interlaced.gif", reference, 0},
      {"reference_24bit.bmp", reference, 0},
      {"reference_4bit.bmp", reference, 0},
      {"reference_32bit_v5.bmp", reference, 0},
      {"reference_565.bmp", reference, 5},  // levels rounded to 5 or 6 bits
      {"gradient.png", Gradient(), 0},
      {"gradient.gif", Gradient(), 0},
      {"gradient_8bit.bmp", Gradient(), 0},
      {"gradient_rle8.bmp", Gradient(), 0},
      {"reference_os2_24bit.bmp", reference, 0},  // OS/2 core header
      {"reference_os2_4bit.bmp", reference, 0},
      {"gradient_os2_8bit.bmp", Gradient(), 0},
      {"bilevel_os2.bmp", Decode(Bytes("bilevel.bmp")), 0},
      // Grey and two-colour files against the same picture as a BMP.
      {"gray.png", Decode(Bytes("gray.bmp")), 1},  // ImageMagick rounds one level differently
      {"bilevel.png", Decode(Bytes("bilevel.bmp")), 0},
      // Transparent parts shown over white.
      {"alpha.png", Decode(Bytes("alpha_png_on_white.bmp")), 1},
      {"gray_alpha.png", Decode(Bytes("gray_alpha_png_on_white.bmp")), 1},
      {"palette_trns.png", Decode(Bytes("palette_trns_png_on_white.bmp")), 1},
      {"transparent.gif", Decode(Bytes("transparent_gif_on_white.bmp")), 0},
      // First frame only, at its place on the logical screen.
      {"frame_offset.gif", Decode(Bytes("frame_offset_gif_on_white.bmp")), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ExpectSamePicture(Decode(Bytes(c.file)), c.expected, c.tolerance);
  }
}

TEST(DecodePicture, TwoColourBmpIsTheThresholdedDrawing) {
  // The bilevel pictures used above are not both empty or both one colour.
  const DecodedPicture bilevel = Decode(Bytes("bilevel.bmp"));
  ASSERT_EQ(bilevel.pixels.size(), 35u);
  EXPECT_EQ(bilevel.pixels[0], kBlack);  // red is under half brightness
  EXPECT_EQ(bilevel.pixels[3], kWhite);
}

// The size that ImageMagick's identify reports, or {-1, -1} when it cannot be asked.
PictureSize IdentifiedSize(const fs::path& file) {
#ifdef _WIN32
  (void)file;
  return {-1, -1};
#else
  if (!fs::exists("/usr/bin/identify")) return {-1, -1};
  const std::string command = "/usr/bin/identify -format '%w %h' '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, -1};
  PictureSize size{-1, -1};
  if (std::fscanf(pipe, "%d %d", &size.width, &size.height) != 2) size = {-1, -1};
  pclose(pipe);
  return size;
#endif
}

TEST(DecodePicture, JpegDecodesToTheSizeIdentifyReports) {
  const DecodedPicture baseline = Decode(Bytes("photo.jpg"));
  struct Case {
    const char* file;
    int toleranceToBaseline;  // -1: not the same picture
  };
  const Case cases[] = {
      {"photo.jpg", 0},       {"photo_progressive.jpg", 8},
      {"photo_cmyk.jpg", 24},  // inverted inks would be off by far more
      {"photo_gray.jpg", -1}, {"photo_640x480.jpg", -1},
  };
  bool identified = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const DecodedPicture picture = Decode(Bytes(c.file));
    const PictureSize size = IdentifiedSize(kPictures / c.file);
    if (size.width >= 0) {
      identified = true;
      EXPECT_EQ(picture.width, size.width);
      EXPECT_EQ(picture.height, size.height);
    }
    if (c.toleranceToBaseline >= 0) ExpectSamePicture(picture, baseline, c.toleranceToBaseline);
  }
  const DecodedPicture wide = Decode(Bytes("photo_640x480.jpg"));
  EXPECT_EQ(wide.width, 640);
  EXPECT_EQ(wide.height, 480);
  // A white-to-black gradient from the top.
  EXPECT_GE(wide.pixels.front() & 0xFF, 0xF0u);
  EXPECT_LE(wide.pixels.back() & 0xFF, 0x10u);
  const DecodedPicture gray = Decode(Bytes("photo_gray.jpg"));
  for (ColourValue c : gray.pixels) ASSERT_EQ(c, (c & 0xFF) * 0x010101u);
  if (!identified) GTEST_SKIP() << "ImageMagick's identify is not here; sizes not compared";
}

TEST(DecodePicture, DamagedAndForeignFilesDecodeToNothingAndSayWhy) {
  constexpr PictureRefusal kDamaged = PictureRefusal::kDamaged;
  constexpr PictureRefusal kTooLarge = PictureRefusal::kTooLarge;
  const struct {
    const char* file;
    PictureRefusal refusal;
  } files[] = {
      {"damaged_crc.png", kDamaged},
      {"damaged_no_idat.png", kDamaged},
      {"damaged_zlib.png", kDamaged},
      {"damaged_short_idat.png", kDamaged},
      {"huge.png", kTooLarge},
      {"huge.gif", kTooLarge},
      {"damaged_no_image.gif", kDamaged},
      {"damaged_lzw.gif", kDamaged},
      {"damaged_truncated.gif", kDamaged},
      {"huge.jpg", kTooLarge},
      {"damaged_no_frame.jpg", kDamaged},
      {"damaged_no_scan.jpg", kDamaged},
      // Data that ends early: libjpeg only warns and fills the rest.
      {"damaged_header_only.jpg", kDamaged},
      {"damaged_truncated.jpg", kDamaged},
      {"damaged_truncated.png", kDamaged},
      {"damaged_offset.bmp", kDamaged},
      {"damaged_colour_count.bmp", kDamaged},
      {"huge.bmp", kTooLarge},
      // Found by the BMP loader fuzzer: an OS/2 1-bit picture whose pixels start where its
      // colour table would.
      {"damaged_os2_no_colour_table.bmp", kDamaged},
      {"not_a_picture.txt", PictureRefusal::kNotAPicture},
  };
  for (const auto& [file, refusal] : files) {
    SCOPED_TRACE(file);
    const std::vector<std::uint8_t> bytes = Bytes(file);
    ASSERT_FALSE(bytes.empty());
    DecodedPicture picture{3, 3, {1, 2, 3}};
    PictureRefusal why = PictureRefusal::kNone;
    EXPECT_FALSE(DecodePicture(bytes.data(), bytes.size(), picture, &why));
    EXPECT_EQ(why, refusal);
    EXPECT_EQ(picture.width, 0);
    EXPECT_EQ(picture.height, 0);
    EXPECT_TRUE(picture.pixels.empty());
    const PictureSize size = PictureSizeOfFile(kPictures / file);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
  }
  DecodedPicture picture;
  PictureRefusal why = PictureRefusal::kNone;
  EXPECT_FALSE(DecodePicture(nullptr, 0, picture, &why));
  EXPECT_EQ(why, PictureRefusal::kNotAPicture);

  // A PNG that ends right after a header claiming 60000 x 60000 pixels: too large first.
  std::vector<std::uint8_t> header = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1A, '\n', 0,    0,
                                      0,    13,  'I',  'H',  'D',  'R',  0,    0,    0xEA, 0x60,
                                      0,    0,   0xEA, 0x60, 8,    2,    0,    0,    0};
  const uLong crc = crc32(0, header.data() + 12, 17);
  for (int shift = 24; shift >= 0; shift -= 8) header.push_back((crc >> shift) & 0xFF);
  EXPECT_FALSE(DecodePicture(header.data(), header.size(), picture, &why));
  EXPECT_EQ(why, PictureRefusal::kTooLarge);
}

TEST(DecodePicture, HugeHeadersAreRefusedBeforeAllocating) {
  for (const char* file : {"huge.png", "huge.gif", "huge.jpg"}) {
    SCOPED_TRACE(file);
    const std::vector<std::uint8_t> bytes = Bytes(file);
    DecodedPicture picture;
    gLargestAllocation = 0;
    gTrackAllocations = true;
    const bool decoded = DecodePicture(bytes.data(), bytes.size(), picture);
    gTrackAllocations = false;
    EXPECT_FALSE(decoded);
    EXPECT_LT(gLargestAllocation.load(), 1u << 20);
  }
}

// Bytes the C library's allocator holds for the program, where it can tell (glibc without
// AddressSanitizer, whose leak check at exit covers the same ground); -1 elsewhere.
long long HeapBytesInUse() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
#else
  return -1;
#endif
}

TEST(DecodePicture, RunningOutOfMemoryFailsCleanlyAndFreesTheDecoder) {
  // The picture's own pixels cannot be allocated; the libraries' state (allocated with
  // malloc) must be given back on that exit path too.
  for (const char* file :
       {"photo_progressive.jpg", "photo.jpg", "reference_interlaced.png",
        "reference_interlaced.gif", "reference_24bit.bmp", "gradient_rle8.bmp"}) {
    SCOPED_TRACE(file);
    const std::vector<std::uint8_t> bytes = Bytes(file);
    const DecodedPicture whole = Decode(bytes);
    ASSERT_GT(whole.pixels.size(), 0u);
    DecodedPicture picture{3, 3, {1, 2, 3}};
    const long long before = HeapBytesInUse();
    gFailAllocationsFrom = whole.pixels.size() * sizeof(ColourValue);
    const bool decoded = DecodePicture(bytes.data(), bytes.size(), picture);
    gFailAllocationsFrom = kNoFailure;
    const long long after = HeapBytesInUse();
    EXPECT_FALSE(decoded);
    EXPECT_EQ(picture.width, 0);
    EXPECT_TRUE(picture.pixels.empty());
    // The allocator keeps a few small freed blocks in its caches; a decoder's state is tens
    // of kilobytes.
    if (before >= 0) {
      EXPECT_LT(after - before, 4096) << "bytes not given back";
    }
  }
}

const char* const kGoodFiles[] = {
    "reference_rgb.png",
    "reference_palette.png",
    "reference_interlaced.png",
    "reference_16bit.png",
    "alpha.png",
    "gray_alpha.png",
    "palette_trns.png",
    "bilevel.png",
    "reference.gif",
    "reference_interlaced.gif",
    "transparent.gif",
    "frame_offset.gif",
    "reference_24bit.bmp",
    "reference_4bit.bmp",
    "reference_32bit_v5.bmp",
    "reference_565.bmp",
    "gradient_8bit.bmp",
    "gradient_rle8.bmp",
    "bilevel.bmp",
    "reference_os2_24bit.bmp",
    "reference_os2_4bit.bmp",
    "gradient_os2_8bit.bmp",
    "bilevel_os2.bmp",
    "photo.jpg",
    "photo_progressive.jpg",
    "photo_cmyk.jpg",
    "photo_gray.jpg",
};

TEST(DecodePicture, TruncatedFilesNeverGiveAWrongSize) {
  for (const char* file : kGoodFiles) {
    SCOPED_TRACE(file);
    const std::vector<std::uint8_t> bytes = Bytes(file);
    const DecodedPicture whole = Decode(bytes);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      DecodedPicture picture;
      // A copy of exactly `length` bytes, so that a read past it is caught by the sanitizers.
      const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + length);
      if (DecodePicture(cut.data(), cut.size(), picture)) {
        EXPECT_EQ(picture.width, whole.width) << length;
        EXPECT_EQ(picture.height, whole.height) << length;
        EXPECT_EQ(picture.pixels.size(), whole.pixels.size()) << length;
      } else {
        EXPECT_TRUE(picture.pixels.empty()) << length;
      }
    }
    // The headers alone never make a picture, except where JPEG fills in missing data.
    DecodedPicture picture;
    EXPECT_FALSE(DecodePicture(bytes.data(), 20, picture));
  }
}

TEST(DecodePicture, EveryFlippedByteGivesAPictureOrNothing) {
  for (const char* file : kGoodFiles) {
    SCOPED_TRACE(file);
    std::vector<std::uint8_t> bytes = Bytes(file);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      for (std::uint8_t flip : {0xFF, 0x80, 0x01}) {
        bytes[at] ^= flip;
        DecodedPicture picture;
        if (DecodePicture(bytes.data(), bytes.size(), picture)) {
          ASSERT_EQ(picture.pixels.size(),
                    static_cast<std::size_t>(picture.width) * picture.height);
        } else {
          ASSERT_TRUE(picture.pixels.empty());
        }
        bytes[at] ^= flip;
      }
    }
  }
}

TEST(DecodePicture, BytesAfterThePictureAreIgnored) {
  for (const char* file : {"photo.jpg", "photo_progressive.jpg", "reference_rgb.png",
                           "reference.gif", "reference_24bit.bmp", "gradient_rle8.bmp"}) {
    SCOPED_TRACE(file);
    std::vector<std::uint8_t> bytes = Bytes(file);
    const DecodedPicture whole = Decode(bytes);
    bytes.insert(bytes.end(), {0xFF, 0xD8, 0xFF, 0xC0, 'G', 'I', 'F', 0, 0xFF, 0xFF, 0x00});
    ExpectSamePicture(Decode(bytes), whole);
  }
}

TEST(PictureSize, OfFilesAndBytes) {
  EXPECT_EQ(PictureSizeOfFile(kPictures / "reference.gif").width, 7);
  EXPECT_EQ(PictureSizeOfFile(kPictures / "reference.gif").height, 5);
  EXPECT_EQ(PictureSizeOfFile(kPictures / "frame_offset.gif").width, 9);  // the logical screen
  EXPECT_EQ(PictureSizeOfFile(kPictures / "photo_640x480.jpg").width, 640);
  EXPECT_EQ(PictureSizeOfFile(kPictures / "photo_640x480.jpg").height, 480);
  for (const fs::path& unreadable : {fs::path(), kPictures / "missing.png", kPictures}) {
    SCOPED_TRACE(unreadable.string());
    EXPECT_TRUE(ReadFileBytes(unreadable).empty());
    EXPECT_EQ(PictureSizeOfFile(unreadable).width, 0);
    EXPECT_EQ(PictureSizeOfFile(unreadable).height, 0);
  }
  EXPECT_EQ(PictureSizeOfBytes({}).width, 0);
}

TEST(LoadPicture, DecodesTheFileOnceAndSizesTheCanvasAsThePictureSizeOfItsBytes) {
  for (const fs::directory_entry& entry : fs::directory_iterator(kPictures)) {
    const std::string file = entry.path().filename().string();
    SCOPED_TRACE(file);
    const std::vector<std::uint8_t> bytes = Bytes(file);
    Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
    PointList points;
    LoadPictureBytes(canvas, points, bytes, 150, 0, ScanOrder::kRows);
    const PictureSize size = PictureSizeOfBytes(bytes);
    EXPECT_EQ(canvas.Width(), size.width);
    EXPECT_EQ(canvas.Height(), size.height);
  }
  // The file's picture is decoded once; the other picture of its size that a load decodes is
  // the result put back on the canvas. The photograph is mostly white at threshold 0, so no
  // other buffer of the load has that size.
  const std::vector<std::uint8_t> jpeg = Bytes("photo_640x480.jpg");
  Canvas canvas(1, 1);
  PointList points;
  gCountedAllocations = 0;
  gCountedSize = 640 * 480 * sizeof(ColourValue);
  LoadPictureBytes(canvas, points, jpeg, 0, 0, ScanOrder::kRows);
  gCountedSize = 0;
  EXPECT_EQ(gCountedAllocations.load(), 2);
  EXPECT_EQ(canvas.Width(), 640);
}

TEST(PictureSize, FollowsTheBytesNotTheNameAndWorksWithWideNames) {
  // A PNG under a Chinese name ending in ".jpg".
  const fs::path folder = fs::temp_directory_path() / "quenlo_canvas_test";
  fs::create_directories(folder);
  const fs::path file = folder / fs::u8path(u8"\u56fe\u7247.jpg");
  const std::vector<std::uint8_t> png = Bytes("reference_rgb.png");
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  EXPECT_EQ(ReadFileBytes(file), png);
  const PictureSize size = PictureSizeOfFile(file);
  EXPECT_EQ(size.width, 7);
  EXPECT_EQ(size.height, 5);
  fs::remove_all(folder);
}

// The canvas's picture, read back through the BMP layout that every pipeline step relies on:
// pixel (x, y) at 54 + (H - 1 - y) * (3W + W mod 4) + 3x.
DecodedPicture ReadCanvasBmp(const PictureBytes& bmp) {
  auto read32 = [&](std::size_t at) { return static_cast<std::int32_t>(ReadLittle32(&bmp[at])); };
  DecodedPicture picture;
  EXPECT_GE(bmp.size(), 54u);
  if (bmp.size() < 54) return picture;
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(read32(10), 54);
  EXPECT_EQ(read32(14), 40);
  EXPECT_EQ(bmp[28] | bmp[29] << 8, 24);
  EXPECT_EQ(read32(30), 0);  // uncompressed
  picture.width = read32(18);
  picture.height = read32(22);
  const std::size_t stride = 3 * picture.width + picture.width % 4;
  EXPECT_EQ(static_cast<std::size_t>(read32(2)), bmp.size());
  EXPECT_EQ(bmp.size(), 54 + stride * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t at = 54 + (picture.height - 1 - y) * stride + 3 * x;
      picture.pixels.push_back(bmp[at + 2] | bmp[at + 1] << 8 | bmp[at] << 16);
    }
  }
  return picture;
}

TEST(Canvas, DrawsThePictureAtTheTopLeftOverWhite) {
  const std::vector<std::uint8_t> png = Bytes("reference_rgb.png");
  struct Case {
    int width, height;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {7, 5, kReferenceArt},
      {9, 6, {"RGBWKY-WW", "GBWKY-TWW", "BWKY-TRWW", "WKY-TRGWW", "KY-TRGBWW", "WWWWWWWWW"}},
      {3, 2, {"RGB", "GBW"}},
      {1, 1, {"R"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Canvas canvas(c.width, c.height);
    canvas.SetPicture(png);
    EXPECT_EQ(canvas.Picture().width, 7);
    ExpectSamePicture(ReadCanvasBmp(canvas.TakePicture()), FromArt(c.expected));
  }
}

TEST(Canvas, BytesThatDoNotDecodeLeaveNoPicture) {
  Canvas canvas(2, 2);
  canvas.SetPicture(Bytes("reference_rgb.png"));
  canvas.SetPicture(Bytes("damaged_zlib.png"));
  EXPECT_TRUE(canvas.Picture().pixels.empty());
  ExpectSamePicture(ReadCanvasBmp(canvas.TakePicture()), FromArt({"WW", "WW"}));
  canvas.SetPicture({});
  ExpectSamePicture(ReadCanvasBmp(canvas.TakePicture()), FromArt({"WW", "WW"}));
}

TEST(Canvas, PipelinePictureOfTheCanvasSizeComesBackUnchanged) {
  // Odd widths exercise every row padding: 3W + (W mod 4).
  for (int width : {1, 2, 3, 4, 5, 7}) {
    SCOPED_TRACE(width);
    Canvas source(width, 3);
    source.SetPicture(Bytes("gradient.png"));
    const PictureBytes picture = source.TakePicture();
    Canvas canvas(width, 3);
    canvas.SetPicture(picture);
    EXPECT_EQ(canvas.TakePicture(), picture);
    BitmapSurface surface;
    ASSERT_TRUE(surface.Load(picture));
    EXPECT_EQ(surface.Width(), width);
  }
}

TEST(Canvas, SizeChangesAndPictureWithoutPixels) {
  Canvas canvas(4, 4);
  canvas.SetWidth(-3);
  canvas.SetHeight(0);
  EXPECT_EQ(canvas.Width(), 0);
  EXPECT_EQ(canvas.Height(), 0);
  const PictureBytes empty = canvas.TakePicture();
  ASSERT_EQ(empty.size(), 54u);
  const DecodedPicture none = ReadCanvasBmp(empty);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);
  // Taken back, the picture without pixels is a 0 x 0 picture everywhere.
  EXPECT_EQ(PictureSizeOfBytes(empty).width, 0);
  BitmapSurface surface;
  ASSERT_TRUE(surface.Load(empty));
  EXPECT_EQ(surface.Width(), 0);
  canvas.SetPicture(empty);
  canvas.SetWidth(2);
  canvas.SetHeight(1);
  ExpectSamePicture(ReadCanvasBmp(canvas.TakePicture()), FromArt({"WW"}));
}

TEST(Canvas, SurfaceOverThePixelLimitIsNoPicture) {
  Canvas canvas(100'000, 100'000);
  EXPECT_TRUE(canvas.TakePicture().empty());
  canvas.SetHeight(1);
  EXPECT_EQ(canvas.TakePicture().size(), 54u + 300'000u);
}

}  // namespace
}  // namespace quenlo
