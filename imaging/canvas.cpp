// The canvas's surface (white, with the decoded picture at the top-left corner), the picture
// size of a file, and reading a file's bytes.
#include "imaging/canvas.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <new>

#include "base/little_endian.h"
#include "imaging/bitmap_surface.h"

namespace quenlo {
namespace {

constexpr std::size_t kBmpHeadersSize = 54;  // BITMAPFILEHEADER + BITMAPINFOHEADER

// The size of bytes that picture decoding did not accept: their size as a BMP file, else 0 x 0.
PictureSize SizeOfUndecodedBytes(const std::vector<std::uint8_t>& bytes) {
  BitmapSurface surface;
  if (surface.Load(bytes)) return {surface.Width(), surface.Height()};
  return {};
}

}  // namespace

PictureSize PictureSizeOfBytes(const std::vector<std::uint8_t>& bytes) {
  DecodedPicture picture;
  if (DecodePicture(bytes.data(), bytes.size(), picture)) {
    return {picture.width, picture.height};
  }
  return SizeOfUndecodedBytes(bytes);
}

PictureSize PictureSizeOfFile(const std::filesystem::path& path) {
  return PictureSizeOfBytes(ReadFileBytes(path));
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return {};
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > static_cast<std::uintmax_t>(std::numeric_limits<std::streamsize>::max()) ||
      size > std::vector<std::uint8_t>().max_size()) {
    return {};
  }
  try {
    // The path object (not a narrow string) keeps wide names working on Windows.
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(file.gcount()) != size) return {};  // shrank while read
    return bytes;
  } catch (const std::exception&) {  // too big to hold, or a stream failure
    return {};
  }
}

Canvas::Canvas(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {}

void Canvas::SetWidth(int width) { width_ = std::max(width, 0); }

void Canvas::SetHeight(int height) { height_ = std::max(height, 0); }

bool Canvas::SetPicture(const std::vector<std::uint8_t>& bytes) {
  DecodedPicture decoded;
  const bool ok = DecodePicture(bytes.data(), bytes.size(), decoded);  // empty on failure
  picture_ = std::move(decoded);
  return ok;
}

void Canvas::SetPictureAtItsSize(const std::vector<std::uint8_t>& bytes) {
  const PictureSize size = SetPicture(bytes) ? PictureSize{picture_.width, picture_.height}
                                             : SizeOfUndecodedBytes(bytes);
  SetWidth(size.width);
  SetHeight(size.height);
}

PictureBytes Canvas::TakePicture() const {
  const std::int64_t pixelCount = static_cast<std::int64_t>(width_) * height_;
  if (pixelCount > kMaxPicturePixels) return {};
  // Rows of 3 bytes per pixel, padded to a multiple of 4: 3W + (W mod 4).
  const std::size_t stride = 3 * static_cast<std::size_t>(width_) + width_ % 4;
  const std::size_t pixelBytes = stride * static_cast<std::size_t>(height_);
  PictureBytes out;
  try {
    out.assign(kBmpHeadersSize + pixelBytes, 0);
  } catch (const std::bad_alloc&) {
    return {};
  }
  std::uint8_t* header = out.data();
  header[0] = 'B';
  header[1] = 'M';
  WriteLittle32(header + 2, static_cast<std::uint32_t>(out.size()));
  WriteLittle32(header + 10, kBmpHeadersSize);  // pixel-data offset; reserved words stay 0
  WriteLittle32(header + 14, 40);               // info header size
  WriteLittle32(header + 18, static_cast<std::uint32_t>(width_));
  WriteLittle32(header + 22, static_cast<std::uint32_t>(height_));     // positive: bottom-up
  WriteLittle16(header + 26, 1);                                       // planes
  WriteLittle16(header + 28, 24);                                      // bits per pixel
  WriteLittle32(header + 34, static_cast<std::uint32_t>(pixelBytes));  // BI_RGB, image size

  const int shownWidth = std::min(width_, picture_.width);
  const int shownHeight = std::min(height_, picture_.height);
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* to =
        out.data() + kBmpHeadersSize + static_cast<std::size_t>(height_ - 1 - y) * stride;
    int x = 0;
    if (y < shownHeight) {
      const ColourValue* from =
          picture_.pixels.data() + static_cast<std::size_t>(y) * picture_.width;
      for (; x < shownWidth; ++x, to += 3) {
        to[0] = static_cast<std::uint8_t>(from[x] >> 16);
        to[1] = static_cast<std::uint8_t>(from[x] >> 8);
        to[2] = static_cast<std::uint8_t>(from[x]);
      }
    }
    std::fill(to, to + 3 * static_cast<std::size_t>(width_ - x), 0xFF);  // white background
  }
  return out;
}

}  // namespace quenlo
