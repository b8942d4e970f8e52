// Picture decoding for the canvas: JPEG (libjpeg), PNG (libpng), GIF (giflib) and BMP
// (BitmapSurface), each recognised by its signature.
//
// libjpeg and libpng report errors by longjmp. Each decoder keeps the code between its setjmp
// and the library calls free of C++ objects that need destroying, and holds its output in the
// caller's DecodedPicture, so a jump back only abandons plain data. Each library's state has
// one owner, a guard in the decoder's outermost frame, which frees it however the decoder
// ends: a return, a jump back from the library, or std::bad_alloc from allocating the picture.
// Sizes are checked against kMaxPicturePixels as soon as the header is read, before the
// picture is allocated.
#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "imaging/bitmap_surface.h"
#include "imaging/bmp24_layout.h"
#include "imaging/canvas.h"

extern "C" {
#include <jpeglib.h>
}

namespace quenlo {
namespace {

// A progressive JPEG may hold any number of scans, each a pass over the whole picture; real
// files have a few dozen at most, so this many mean a hostile file.
constexpr int kMaxJpegScans = 500;
// Largest ancillary PNG chunk kept in memory (text, colour profiles).
constexpr png_alloc_size_t kMaxPngChunkBytes = 8 * 1024 * 1024;

bool WithinPixelLimit(std::int64_t width, std::int64_t height) {
  return width >= 0 && height >= 0 && width * height <= kMaxPicturePixels;
}

// A decoder that finds its picture over the pixel limit says so through the caller's
// DecodedPicture: the impossible size -1 x -1, which DecodePicture turns into kTooLarge.
bool RefuseAsTooLarge(DecodedPicture& out) {
  out = DecodedPicture{};
  out.width = out.height = -1;
  return false;
}

ColourValue FromRgb(unsigned red, unsigned green, unsigned blue) {
  return static_cast<ColourValue>(red) | (static_cast<ColourValue>(green) << 8) |
         (static_cast<ColourValue>(blue) << 16);
}

// A colour level of partly transparent colour over white, as a paint program shows it.
unsigned OverWhite(unsigned level, unsigned alpha) {
  return (level * alpha + 255u * (255u - alpha) + 127u) / 255u;
}

void StartPicture(DecodedPicture& out, int width, int height, ColourValue background) {
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background);
}

// For decoders that write every pixel, top row first: the picture's memory is reserved here and
// each row is added by NextRow just before it is written, so no pass fills the whole picture
// with a background that is overwritten anyway (the row's own clearing stays in the cache).
void StartRows(DecodedPicture& out, int width, int height) {
  out.width = width;
  out.height = height;
  out.pixels.clear();
  out.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

ColourValue* NextRow(DecodedPicture& out) {
  const std::size_t start = out.pixels.size();
  out.pixels.resize(start + static_cast<std::size_t>(out.width));  // within the reserved room
  return out.pixels.data() + start;
}

// Reads the caller's bytes for the libraries that pull their input.
struct ByteReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position = 0;

  std::size_t Read(std::uint8_t* to, std::size_t wanted) {
    const std::size_t count = std::min(wanted, size - position);
    if (count > 0) std::memcpy(to, data + position, count);
    position += count;
    return count;
  }
};

// ---- JPEG ----

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JpegFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void JpegKeepQuiet(j_common_ptr) {}

void JpegLimitScans(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->progressive_mode && decompress->input_scan_number > kMaxJpegScans) {
    JpegFail(info);
  }
}

ColourValue FromCmyk(const JSAMPLE* p, bool adobeInverted) {
  // Adobe's files store the inks inverted (255 = no ink).
  unsigned c = p[0], m = p[1], y = p[2], k = p[3];
  if (!adobeInverted) {
    c = 255 - c;
    m = 255 - m;
    y = 255 - y;
    k = 255 - k;
  }
  return FromRgb((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
}

// Runs between setjmp and the end of decoding; `row` is the caller's buffer, big enough for
// one row of four samples per pixel once the header is known (CMYK only: colour pictures are
// decoded straight into the picture's rows).
bool ReadJpeg(jpeg_decompress_struct& info, JpegErrors& errors, std::vector<JSAMPLE>& row,
              DecodedPicture& out) {
  static_assert(sizeof(ColourValue) == 4, "a colour value is four bytes: red, green, blue, 0");
  if (setjmp(errors.jump)) return false;
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  if (!WithinPixelLimit(info.image_width, info.image_height)) return RefuseAsTooLarge(out);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  // Red, green, blue and a filler byte is a colour value's own layout in memory (on the
  // little-endian machines this program runs on), once the filler is cleared.
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
  jpeg_start_decompress(&info);
  if (info.output_components != 4) return false;
  StartRows(out, static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  if (cmyk) row.resize(static_cast<std::size_t>(info.output_width) * 4);
  while (info.output_scanline < info.output_height) {
    ColourValue* to = NextRow(out);
    JSAMPROW rows[1] = {cmyk ? row.data() : reinterpret_cast<JSAMPROW>(to)};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) return false;
    if (cmyk) {
      const JSAMPLE* p = row.data();
      for (int x = 0; x < out.width; ++x, p += 4) to[x] = FromCmyk(p, info.saw_Adobe_marker);
    } else {
      for (int x = 0; x < out.width; ++x) to[x] &= 0xFFFFFF;
    }
  }
  // libjpeg only warns about data that ends early or is corrupt, and fills in what it could
  // not decode: such a picture is damaged, not whole. Whatever follows the last row (more
  // markers, damage) no longer matters: the caller destroys the decompressor without reading on.
  return errors.manager.num_warnings == 0;
}

// Owns a decompressor from before its creation: destroying one that was never created, or
// destroying it twice, does nothing.
struct JpegDecompressor {
  jpeg_decompress_struct info{};
  JpegDecompressor() = default;
  JpegDecompressor(const JpegDecompressor&) = delete;
  JpegDecompressor& operator=(const JpegDecompressor&) = delete;
  ~JpegDecompressor() { jpeg_destroy_decompress(&info); }
};

// Data that ends early or is corrupt, which libjpeg reports as warnings, is damage.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedPicture& out) {
  JpegDecompressor decompressor;
  jpeg_decompress_struct& info = decompressor.info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegFail;
  errors.manager.output_message = JpegKeepQuiet;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = JpegLimitScans;
  if (setjmp(errors.jump)) return false;  // the guard frees what was created
  jpeg_create_decompress(&info);
  info.progress = &progress;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  std::vector<JSAMPLE> row;
  return ReadJpeg(info, errors, row, out);
}

// ---- PNG ----

void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void PngKeepQuiet(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep to, png_size_t wanted) {
  auto* reader = static_cast<ByteReader*>(png_get_io_ptr(png));
  if (reader->Read(to, wanted) != wanted) png_error(png, "unexpected end of data");
}

// Reads every row as red, green, blue, alpha bytes straight into the picture's own memory
// (one ColourValue per pixel), then blends each pixel onto white in place.
bool ReadPng(png_structp png, png_infop info, DecodedPicture& out) {
  if (setjmp(png_jmpbuf(png))) {
    // A header over the limit is the first thing wrong with a file, whatever follows it.
    const bool tooLarge =
        !WithinPixelLimit(png_get_image_width(png, info), png_get_image_height(png, info));
    return tooLarge ? RefuseAsTooLarge(out) : false;
  }
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!WithinPixelLimit(width, height)) return RefuseAsTooLarge(out);

  png_set_expand(png);  // palette and low-bit grey to 8 bits, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque alpha where the file has none
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) return false;

  StartPicture(out, static_cast<int>(width), static_cast<int>(height), kWhite);
  auto* bytes = reinterpret_cast<png_bytep>(out.pixels.data());
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, bytes + y * stride, nullptr);
  }
  for (ColourValue& pixel : out.pixels) {
    const auto* rgba = reinterpret_cast<const std::uint8_t*>(&pixel);
    const unsigned alpha = rgba[3];
    pixel =
        FromRgb(OverWhite(rgba[0], alpha), OverWhite(rgba[1], alpha), OverWhite(rgba[2], alpha));
  }
  return true;
}

// Owns a read structure and its info structure.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngReader() = default;
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  ~PngReader() {
    if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  }
};

bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedPicture& out) {
  PngReader reader;
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngKeepQuiet);
  if (reader.png == nullptr) return false;
  reader.info = png_create_info_struct(reader.png);
  if (reader.info == nullptr) return false;
  ByteReader bytes{data, size};
  png_set_read_fn(reader.png, &bytes, PngRead);
  png_set_user_limits(reader.png, kMaxPicturePixels, kMaxPicturePixels);
  png_set_chunk_malloc_max(reader.png, kMaxPngChunkBytes);
  return ReadPng(reader.png, reader.info, out);
}

// ---- GIF ----

int GifRead(GifFileType* gif, GifByteType* to, int wanted) {
  if (wanted <= 0) return 0;
  return static_cast<int>(
      static_cast<ByteReader*>(gif->UserData)->Read(to, static_cast<std::size_t>(wanted)));
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// The transparent colour index of a graphic control extension, or -1.
int TransparentIndexOf(const GifByteType* extension) {
  if (extension == nullptr || extension[0] < 4) return -1;
  return (extension[1] & 0x01) ? extension[4] : -1;
}

// Draws the first frame at its position on the logical screen (white where it does not reach;
// its transparent colour shows that white).
bool DecodeGif(const std::uint8_t* data, std::size_t size, DecodedPicture& out) {
  ByteReader reader{data, size};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, GifRead, &error));
  if (!gif) return false;
  int transparent = -1;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return false;
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* extension = nullptr;
      if (DGifGetExtension(gif.get(), &code, &extension) == GIF_ERROR) return false;
      if (code == GRAPHICS_EXT_FUNC_CODE) transparent = TransparentIndexOf(extension);
      while (extension != nullptr) {
        if (DGifGetExtensionNext(gif.get(), &extension) == GIF_ERROR) return false;
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) return false;  // the file ends without a picture
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return false;
    break;
  }

  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (colours == nullptr || frame.Width < 0 || frame.Height < 0) return false;
  if (!WithinPixelLimit(frame.Width, frame.Height)) return RefuseAsTooLarge(out);
  // A logical screen of no size takes the first frame's extent.
  int screenWidth = gif->SWidth;
  int screenHeight = gif->SHeight;
  if (screenWidth <= 0 || screenHeight <= 0) {
    screenWidth = frame.Left + frame.Width;
    screenHeight = frame.Top + frame.Height;
  }
  if (!WithinPixelLimit(screenWidth, screenHeight)) return RefuseAsTooLarge(out);
  StartPicture(out, screenWidth, screenHeight, kWhite);

  // Interlaced frames store rows 0, 8, 16...; 4, 12...; 2, 6...; 1, 3...
  const int interlaceStart[] = {0, 4, 2, 1};
  const int interlaceStep[] = {8, 8, 4, 2};
  const int passes = frame.Interlace ? 4 : 1;
  std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width) + 1);
  for (int pass = 0; pass < passes; ++pass) {
    const int start = frame.Interlace ? interlaceStart[pass] : 0;
    const int step = frame.Interlace ? interlaceStep[pass] : 1;
    for (int row = start; row < frame.Height; row += step) {
      if (frame.Width > 0 && DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) {
        return false;
      }
      const int y = frame.Top + row;
      if (y >= screenHeight) continue;
      ColourValue* to = out.pixels.data() + static_cast<std::size_t>(y) * screenWidth;
      for (int column = 0; column < frame.Width; ++column) {
        const int x = frame.Left + column;
        if (x >= screenWidth) break;
        const int index = line[column];
        if (index == transparent) continue;
        if (index >= colours->ColorCount) {
          to[x] = kBlack;
        } else {
          const GifColorType& c = colours->Colors[index];
          to[x] = FromRgb(c.Red, c.Green, c.Blue);
        }
      }
    }
  }
  return true;
}

// ---- BMP ----

bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedPicture& out) {
  // The canvas's own form (every picture the pipeline puts back) is read straight from the
  // bytes, without the surface's copy of the rows: the same pixels, in less time and memory.
  Bmp24Layout layout;
  if (IsPlainBmp24(data, size, layout) && WithinPixelLimit(layout.width, layout.height)) {
    StartRows(out, layout.width, layout.height);
    for (int y = 0; y < layout.height; ++y) {
      ReadBgrRow(data + layout.Offset(0, y), layout.width, NextRow(out));
    }
    return true;
  }
  BitmapSurface surface;
  BmpRefusal refusal = BmpRefusal::kNone;
  if (!surface.Load(data, size, &refusal)) {
    return refusal == BmpRefusal::kTooLarge || refusal == BmpRefusal::kOutOfMemory
               ? RefuseAsTooLarge(out)
               : false;
  }
  StartPicture(out, surface.Width(), surface.Height(), kWhite);
  ColourValue* to = out.pixels.data();
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) *to++ = surface.GetPixelUnchecked(x, y);
  }
  return true;
}

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* signature) {
  const std::size_t length = std::strlen(signature);
  return size >= length && std::memcmp(data, signature, length) == 0;
}

}  // namespace

bool DecodePicture(const std::uint8_t* data, std::size_t size, DecodedPicture& out,
                   PictureRefusal* refusal) {
  out = DecodedPicture{};
  PictureRefusal why = PictureRefusal::kNotAPicture;
  if (data != nullptr) {
    try {
      bool ok = false;
      if (StartsWith(data, size, "\xFF\xD8\xFF")) {
        why = PictureRefusal::kDamaged;
        ok = DecodeJpeg(data, size, out);
      } else if (StartsWith(data, size, "\x89PNG\r\n\x1A\n")) {
        why = PictureRefusal::kDamaged;
        ok = DecodePng(data, size, out);
      } else if (StartsWith(data, size, "GIF87a") || StartsWith(data, size, "GIF89a")) {
        why = PictureRefusal::kDamaged;
        ok = DecodeGif(data, size, out);
      } else if (StartsWith(data, size, "BM")) {
        why = PictureRefusal::kDamaged;
        ok = DecodeBmp(data, size, out);
      }
      if (ok) why = PictureRefusal::kNone;
      if (!ok && out.width < 0) why = PictureRefusal::kTooLarge;
    } catch (const std::bad_alloc&) {
      why = PictureRefusal::kTooLarge;  // more than memory holds
    }
  }
  if (why != PictureRefusal::kNone) out = DecodedPicture{};
  if (refusal) *refusal = why;
  return why == PictureRefusal::kNone;
}

}  // namespace quenlo
