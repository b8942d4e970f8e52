#include "imaging/point_extraction.h"

#include <vector>

#include "imaging/bitmap_surface.h"
#include "imaging/pixel_mapping.h"

namespace quenlo {

namespace {

// Black-pixel mask of a picture with a border of one "black" cell all round (outside the
// picture counts as black), laid out so that the scan order runs along its lines: for row
// order a line is a picture row, for column order a picture column. Cells are 1 (black) or 0.
class BlackMask {
 public:
  BlackMask(int lineCount, int lineLength)
      : lineCount_(lineCount),
        lineLength_(lineLength),
        pitch_(static_cast<std::size_t>(lineLength) + 2),
        cells_(pitch_ * (static_cast<std::size_t>(lineCount) + 2), 1) {}

  std::uint8_t& Cell(int line, int position) {
    return cells_[(static_cast<std::size_t>(line) + 1) * pitch_ + position + 1];
  }

  // Visits every cell in line order. A black cell with at most `strength` black neighbours
  // turns white and is reported to `onRemoved(line, position)`; every other black cell is
  // reported to `onKept(line, position)`.
  template <typename OnKept, typename OnRemoved>
  void Scan(std::int32_t strength, OnKept onKept, OnRemoved onRemoved) {
    const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(pitch_);
    for (int line = 0; line < lineCount_; ++line) {
      std::uint8_t* cell = &Cell(line, 0);
      for (int position = 0; position < lineLength_; ++position, ++cell) {
        if (!*cell) continue;
        const int neighbours = cell[-pitch - 1] + cell[-pitch] + cell[-pitch + 1] + cell[-1] +
                               cell[1] + cell[pitch - 1] + cell[pitch] + cell[pitch + 1];
        if (neighbours <= strength) {
          *cell = 0;
          onRemoved(line, position);
        } else {
          onKept(line, position);
        }
      }
    }
  }

 private:
  int lineCount_;
  int lineLength_;
  std::size_t pitch_;
  std::vector<std::uint8_t> cells_;
};

// 24-bit pictures: the mask is built from the BMP bytes and removals are written back to them.
void ExtractFromBmp24(PictureBytes& bytes, const Bmp24Layout& layout, std::int32_t strength,
                      PointList& list, ScanOrder order) {
  const bool rows = order == ScanOrder::kRows;
  BlackMask mask(rows ? layout.height : layout.width, rows ? layout.width : layout.height);
  for (int y = 0; y < layout.height; ++y) {
    const std::uint8_t* pixel = bytes.data() + layout.Offset(0, y);
    for (int x = 0; x < layout.width; ++x, pixel += 3) {
      const std::uint8_t black = (pixel[0] | pixel[1] | pixel[2]) == 0;
      if (rows)
        mask.Cell(y, x) = black;
      else
        mask.Cell(x, y) = black;
    }
  }
  auto whiten = [&](int x, int y) {
    std::uint8_t* pixel = bytes.data() + layout.Offset(x, y);
    pixel[0] = pixel[1] = pixel[2] = 255;
  };
  if (rows) {
    mask.Scan(
        strength,
        [&](int y, int x) {
          list.push_back({x, y});
        },
        [&](int y, int x) { whiten(x, y); });
  } else {
    mask.Scan(
        strength,
        [&](int x, int y) {
          list.push_back({x, y});
        },
        [&](int x, int y) { whiten(x, y); });
  }
}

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
  BitmapSurface surface;
  if (!surface.Load(picture)) return {};
  Bmp24Layout layout;
  PictureBytes bytes = EncodeForDirectAccess(surface, layout);
  if (!bytes.empty()) {
    ExtractFromBmp24(bytes, layout, strength, list, order);
    return bytes;
  }
  ExtractFromSurface(surface, strength, list, order);
  return surface.Encode();
}

}  // namespace quenlo
