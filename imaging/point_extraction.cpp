#include "imaging/point_extraction.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "imaging/bitmap_surface.h"
#include "imaging/pixel_mapping.h"

namespace quenlo {

namespace {

// Extraction on the bytes of a 24-bit BMP. Row order visits each black pixel as a pass along
// the rows of the bytes finds it; column order goes through a mask laid out by columns.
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
      RunInColumnOrder(strength, list);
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

  // Column order works on a black mask laid out column by column (one byte a pixel, 1 for
  // black, with a border of 1s: outside the picture counts as black), so that the scan and the
  // neighbour counts run along memory. The mask is filled tile by tile from the rows of the
  // bytes; a removal clears its cell and whitens its pixel.
  void RunInColumnOrder(std::int32_t strength, PointList& list) {
    const int width = layout_.width;
    const int height = layout_.height;
    const std::size_t pitch = static_cast<std::size_t>(height) + 2;
    std::vector<std::uint8_t> mask(pitch * (static_cast<std::size_t>(width) + 2), 1);
    auto column = [&](int x) { return mask.data() + (x + 1) * pitch + 1; };
    constexpr int kTile = 64;
    for (int tileY = 0; tileY < height; tileY += kTile) {
      for (int tileX = 0; tileX < width; tileX += kTile) {
        const int endY = std::min(tileY + kTile, height);
        const int endX = std::min(tileX + kTile, width);
        for (int y = tileY; y < endY; ++y) {
          const std::uint8_t* pixel = bytes_.data() + layout_.Offset(tileX, y);
          for (int x = tileX; x < endX; ++x, pixel += 3) column(x)[y] = IsBlack(pixel);
        }
      }
    }
    const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(pitch);
    for (int x = 0; x < width; ++x) {
      std::uint8_t* cells = column(x);
      for (int y = 0; y < height; ++y) {
        if (y + 8 <= height && IsZero8(cells + y)) {
          y += 7;
          continue;
        }
        std::uint8_t* cell = cells + y;
        if (!*cell) continue;
        int count = 0;
        bool kept = strength < 0;
        for (std::ptrdiff_t offset : {std::ptrdiff_t{-1}, std::ptrdiff_t{1}, -step, step, -step - 1,
                                      -step + 1, step - 1, step + 1}) {
          if (kept) break;
          if (cell[offset] && ++count > strength) kept = true;
        }
        if (kept) {
          list.push_back({x, y});
        } else {
          *cell = 0;
          std::uint8_t* pixel = bytes_.data() + layout_.Offset(x, y);
          pixel[0] = pixel[1] = pixel[2] = 255;
        }
      }
    }
  }

  static bool IsZero8(const std::uint8_t* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word == 0;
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
