// The canvas's surface (white, with the decoded picture at the top-left corner), the picture
// size of a file, and reading a file's bytes.
#include "imaging/canvas.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <new>

#include "imaging/bitmap_surface.h"
#include "imaging/bmp24_layout.h"
#include "imaging/bmp_format.h"

namespace quenlo {
namespace {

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
  const std::size_t stride = static_cast<std::size_t>(bmp::RowStride(width_, 24));
  const std::size_t pixelBytes = stride * static_cast<std::size_t>(height_);
  PictureBytes out;
  try {
    out.reserve(bmp::kHeadersSize + pixelBytes);
  } catch (const std::bad_alloc&) {
    return {};
  }
  // Each row is added (cleared, which gives the row's padding its zeros) just before it is
  // written, bottom row first, so the picture's bytes are written in one pass.
  out.resize(bmp::kHeadersSize);
  bmp::WriteFileHeader(out.data(), static_cast<std::uint32_t>(bmp::kHeadersSize + pixelBytes),
                       bmp::kHeadersSize);
  bmp::WriteInfoHeader(out.data() + bmp::kFileHeaderSize, width_, height_, 24, 0);

  const int shownWidth = std::min(width_, picture_.width);
  const int shownHeight = std::min(height_, picture_.height);
  for (int y = height_ - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    out.resize(rowStart + stride);  // within the reserved room
    std::uint8_t* to = out.data() + rowStart;
    int x = 0;
    if (y < shownHeight) {
      WriteBgrRow(picture_.pixels.data() + static_cast<std::size_t>(y) * picture_.width, shownWidth,
                  to);
      x = shownWidth;
    }
    std::fill(to + 3 * static_cast<std::size_t>(x), to + 3 * static_cast<std::size_t>(width_),
              0xFF);  // white background
  }
  return out;
}

}  // namespace quenlo
