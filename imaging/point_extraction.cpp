#include "imaging/point_extraction.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "imaging/bitmap_surface.h"
#include "imaging/pixel_mapping.h"

namespace quenlo {

namespace {

// Extraction on the bytes of a 24-bit BMP: each black pixel is visited as the scan in the
// chosen order finds it.
class Bmp24Extraction {
 public:
  Bmp24Extraction(PictureBytes& bytes, const Bmp24Layout& layout)
      : bytes_(bytes), layout_(layout), stride_(static_cast<std::ptrdiff_t>(layout.rowStride)) {}

  void Run(std::int32_t strength, PointList& list, ScanOrder order) {
    auto visit = [&](int x, int y) {
      std::uint8_t* pixel = bytes_.data() + layout_.Offset(x, y);
      if (HasMoreBlackNeighboursThan(strength, x, y, pixel)) {
        list.push_back({x, y});
      } else {
        pixel[0] = pixel[1] = pixel[2] = 255;
      }
    };
    if (order == ScanOrder::kRows) {
      ForEachBlackPixelInRowOrder(visit);
    } else {
      ForEachBlackPixelInColumnOrder(visit);
    }
  }

 private:
  static bool IsBlack(const std::uint8_t* pixel) { return (pixel[0] | pixel[1] | pixel[2]) == 0; }

  // Whether 8 bytes hold a zero byte (the classic bit trick).
  static bool HasZeroByte(const std::uint8_t* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0;
  }

  // Calls visit(x, y) for each pixel that is black when the scan reaches it, in row order.
  template <typename Visit>
  void ForEachBlackPixelInRowOrder(Visit visit) const {
    for (int y = 0; y < layout_.height; ++y) {
      const std::uint8_t* pixel = bytes_.data() + layout_.Offset(0, y);
      int x = 0;
      // Eight pixels (24 bytes) without a zero byte hold no black pixel.
      for (; x + 8 <= layout_.width; x += 8, pixel += 24) {
        if (!HasZeroByte(pixel) && !HasZeroByte(pixel + 8) && !HasZeroByte(pixel + 16)) continue;
        for (int i = 0; i < 8; ++i)
          if (IsBlack(pixel + 3 * i)) visit(x + i, y);
      }
      for (; x < layout_.width; ++x, pixel += 3)
        if (IsBlack(pixel)) visit(x, y);
    }
  }

  // The same in column order. The columns are taken in strips narrow enough that the bytes of
  // a strip stay in the cache while its columns are walked one after the other.
  template <typename Visit>
  void ForEachBlackPixelInColumnOrder(Visit visit) const {
    constexpr int kStripWidth = 16;
    for (int stripX = 0; stripX < layout_.width; stripX += kStripWidth) {
      const int stripEnd = std::min(stripX + kStripWidth, layout_.width);
      for (int x = stripX; x < stripEnd; ++x) {
        const std::uint8_t* pixel = bytes_.data() + layout_.Offset(x, 0);
        for (int y = 0; y < layout_.height; ++y, pixel -= stride_)
          if (IsBlack(pixel)) visit(x, y);
      }
    }
  }

  // Whether (x, y) has more than `limit` black neighbours; positions outside the picture count
  // as black. Stops counting as soon as the answer is known: at strength 0, the usual one, a
  // pixel inside a stroke is settled by its first black neighbour.
  bool HasMoreBlackNeighboursThan(std::int32_t limit, int x, int y,
                                  const std::uint8_t* pixel) const {
    if (limit < 0) return true;
    if (limit >= 8) return false;
    int count = 0;
    const bool inside = x > 0 && y > 0 && x < layout_.width - 1 && y < layout_.height - 1;
    if (inside) {
      const std::uint8_t* above = pixel + stride_;  // rows are stored bottom-up
      const std::uint8_t* below = pixel - stride_;
      for (const std::uint8_t* neighbour :
           {pixel - 3, pixel + 3, above, below, above - 3, above + 3, below - 3, below + 3}) {
        if (IsBlack(neighbour) && ++count > limit) return true;
      }
      return false;
    }
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        const int nx = x + dx;
        const int ny = y + dy;
        const bool outside = nx < 0 || ny < 0 || nx >= layout_.width || ny >= layout_.height;
        if ((outside || IsBlack(bytes_.data() + layout_.Offset(nx, ny))) && ++count > limit)
          return true;
      }
    }
    return false;
  }

  PictureBytes& bytes_;
  Bmp24Layout layout_;
  std::ptrdiff_t stride_;
};

// Other bit depths: pixel by pixel through the surface, neighbours read back from it.
void ExtractFromSurface(BitmapSurface& surface, std::int32_t strength, PointList& list,
                        ScanOrder order) {
  const int width = surface.Width();
  const int height = surface.Height();
  auto visit = [&](int x, int y) {
    if (surface.GetPixel(x, y) != kBlack) return;
    int neighbours = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if ((dx || dy) && surface.GetPixel(x + dx, y + dy) == kBlack) ++neighbours;
    if (neighbours <= strength)
      surface.SetPixel(x, y, kWhite);
    else
      list.push_back({x, y});
  };
  if (order == ScanOrder::kRows) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) visit(x, y);
  } else {
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y) visit(x, y);
  }
}

}  // namespace

PictureBytes ExtractPoints(const PictureBytes& picture, std::int32_t strength, PointList& list,
                           ScanOrder order) {
  EmptyPointList(list);
  try {
    BitmapSurface surface;
    Bmp24Layout layout;
    PictureBytes bytes = DirectAccessCopy(picture, surface, layout);
    if (!bytes.empty()) {
      Bmp24Extraction(bytes, layout).Run(strength, list, order);
      return bytes;
    }
    if (surface.Width() < 0) return {};  // not loaded
    ExtractFromSurface(surface, strength, list, order);
    return surface.Encode();
  } catch (const std::bad_alloc&) {  // no memory for the copy or the list: no picture
    EmptyPointList(list);
    return {};
  }
}

}  // namespace quenlo
