#include "imaging/convert_and_extract.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "imaging/black_and_white.h"
#include "imaging/bmp24_layout.h"
#include "imaging/point_extraction.h"
#include "imaging/row_threshold.h"

namespace quenlo {

namespace {

// Reading eight mask cells as one word puts cell k at bits 8k to 8k + 7.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "mask words are read little-endian");

std::uint64_t LoadWord(const std::uint8_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The high bit of each zero byte of a word set (the classic bit trick; a byte above a zero one
// may be flagged too, so only whether the result is 0 counts).
std::uint64_t ZeroBytes(std::uint64_t word) {
  return (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
}

// Whether 24 bytes (eight pixels) hold a zero byte; in a black-and-white row, whether the
// eight pixels hold a black one.
bool HasZeroByteIn24(const std::uint8_t* at) {
  return (ZeroBytes(LoadWord(at)) | ZeroBytes(LoadWord(at + 8)) | ZeroBytes(LoadWord(at + 16))) !=
         0;
}

// The black pixels as a mask of one byte a pixel (1 black, 0 white), stored line by line: a
// line is a row of the picture in row order and a column in column order, so that the scan
// in either order runs along memory. A border of 1s around the lines stands for the outside
// of the picture, which counts as black. As the eight neighbours of a pixel are the same
// whichever way the picture is stored, the scan need not know which order it runs in.
class BlackMask {
 public:
  BlackMask(int lines, int length)
      : lines_(lines),
        length_(length),
        pitch_(static_cast<std::size_t>(length) + 2),
        cells_(pitch_ * (static_cast<std::size_t>(lines) + 2), 0) {
    std::memset(cells_.data(), 1, pitch_);
    std::memset(cells_.data() + pitch_ * (static_cast<std::size_t>(lines) + 1), 1, pitch_);
    for (int line = 0; line < lines; ++line) Line(line)[-1] = Line(line)[length] = 1;
  }

  int Lines() const { return lines_; }
  int Length() const { return length_; }
  std::ptrdiff_t Pitch() const { return static_cast<std::ptrdiff_t>(pitch_); }
  std::uint8_t* Line(int line) {
    return cells_.data() + (static_cast<std::size_t>(line) + 1) * pitch_ + 1;
  }

 private:
  int lines_;
  int length_;
  std::size_t pitch_;
  std::vector<std::uint8_t> cells_;
};

// Turns the rows of a plain 24-bit BMP black and white in place, one by one in the order they
// are stored, and marks the black pixels in `mask` (laid out for `order`) while each row is
// fresh in the cache. takeRow(y) gives the bytes of row y to convert (copying them there
// first when the conversion works on a copy). Returns the number of black pixels.
template <typename TakeRow>
std::size_t ConvertAndMark(const Bmp24Layout& layout, int limit, ScanOrder order, BlackMask& mask,
                           TakeRow takeRow) {
  RowThreshold threshold(limit);
  std::size_t blackPixels = 0;
  auto mark = [&](const std::uint8_t* pixel, int x, int y) {
    const bool black = *pixel == 0;  // the three bytes of a converted pixel are equal
    (order == ScanOrder::kRows ? mask.Line(y)[x] : mask.Line(x)[y]) = black;
    blackPixels += black;
  };
  for (int y = layout.height - 1; y >= 0; --y) {
    std::uint8_t* row = takeRow(y);
    threshold(row, layout.width);
    int x = 0;
    for (; x + 8 <= layout.width; x += 8) {
      const std::uint8_t* pixels = row + 3 * static_cast<std::size_t>(x);
      if (!HasZeroByteIn24(pixels)) continue;  // eight white pixels
      for (int i = 0; i < 8; ++i) mark(pixels + 3 * i, x + i, y);
    }
    for (; x < layout.width; ++x) mark(row + 3 * static_cast<std::size_t>(x), x, y);
  }
  return blackPixels;
}

// Point extraction on the mask, line by line and along each line: a black cell with more than
// `strength` black neighbours is kept (keep(line, position)); any other is cleared at once,
// so that the cells scanned after it see it white, and handed to remove(line, position).
// The neighbours are summed without branches; the black cells of each word of eight are
// found with bit scans, which removals cannot disturb: a removal clears only the current cell.
template <typename Keep, typename Remove>
void ScanMask(BlackMask& mask, std::int32_t strength, Keep keep, Remove remove) {
  const std::ptrdiff_t pitch = mask.Pitch();
  const int length = mask.Length();
  auto visit = [&](std::uint8_t* cell, int line, int position) {
    const std::uint8_t* above = cell - pitch;
    const std::uint8_t* below = cell + pitch;
    const int neighbours =
        cell[-1] + cell[1] + above[-1] + above[0] + above[1] + below[-1] + below[0] + below[1];
    if (neighbours > strength) {
      keep(line, position);
    } else {
      *cell = 0;
      remove(line, position);
    }
  };
  for (int line = 0; line < mask.Lines(); ++line) {
    std::uint8_t* cells = mask.Line(line);
    int position = 0;
    for (; position + 8 <= length; position += 8) {
      std::uint64_t word = LoadWord(cells + position);
      while (word != 0) {
        const int offset = __builtin_ctzll(word) / 8;
        visit(cells + position + offset, line, position + offset);
        word &= word - 1;  // a cell holds 0 or 1: this clears the cell just visited
      }
    }
    for (; position < length; ++position)
      if (cells[position]) visit(cells + position, line, position);
  }
}

// Converts and extracts on the rows of `bytes`, which takeRow provides (see ConvertAndMark).
template <typename TakeRow>
void ConvertAndExtractRows(PictureBytes& bytes, const Bmp24Layout& layout, std::int32_t threshold,
                           std::int32_t strength, PointList& list, ScanOrder order,
                           TakeRow takeRow) {
  const bool rows = order == ScanOrder::kRows;
  BlackMask mask(rows ? layout.height : layout.width, rows ? layout.width : layout.height);
  const std::size_t blackPixels =
      ConvertAndMark(layout, BrightnessLimit(threshold), order, mask, takeRow);
  // The points are among the black pixels (none is kept at strength 8 or more): the list is
  // made that long at once, filled through a plain pointer and cut to the points found.
  list.resize(strength >= 8 ? 0 : blackPixels);
  PixelPoint* next = list.data();
  ScanMask(
      mask, strength,
      [&](int line, int position) {
        next->x = rows ? position : line;
        next->y = rows ? line : position;
        ++next;
      },
      [&](int line, int position) {
        std::uint8_t* pixel =
            bytes.data() + (rows ? layout.Offset(position, line) : layout.Offset(line, position));
        pixel[0] = pixel[1] = pixel[2] = 255;
      });
  list.resize(static_cast<std::size_t>(next - list.data()));
}

// Chooses the road for both forms: `convert` (the rows of the plain 24-bit BMP, converted in
// one go) for the canvas's own pictures, the two steps one after the other for any other
// picture; no picture and no points when memory runs out.
template <typename Convert>
PictureBytes PlainBmp24FastRoadOrTwoSteps(const PictureBytes& picture, std::int32_t threshold,
                                          std::int32_t strength, PointList& list, ScanOrder order,
                                          Convert convert) {
  EmptyPointList(list);
  Bmp24Layout layout;
  if (!IsPlainBmp24(picture, layout))
    return ExtractPoints(ToBlackAndWhite(picture, threshold), strength, list, order);
  try {
    return convert(layout);
  } catch (const std::bad_alloc&) {
    EmptyPointList(list);
    return {};
  }
}

}  // namespace

PictureBytes ConvertAndExtractPoints(const PictureBytes& picture, std::int32_t threshold,
                                     std::int32_t strength, PointList& list, ScanOrder order) {
  return PlainBmp24FastRoadOrTwoSteps(
      picture, threshold, strength, list, order, [&](const Bmp24Layout& layout) {
        PictureBytes bytes;
        bytes.reserve(picture.size());
        bytes.insert(bytes.end(), picture.begin(), picture.begin() + layout.pixelOffset);
        ConvertAndExtractRows(bytes, layout, threshold, strength, list, order, [&](int y) {
          // The rows arrive in the order they are stored, so each is appended.
          const auto row = picture.begin() + layout.Offset(0, y);
          bytes.insert(bytes.end(), row, row + layout.rowStride);
          return bytes.data() + layout.Offset(0, y);
        });
        return bytes;
      });
}

PictureBytes ConvertAndExtractPoints(PictureBytes&& picture, std::int32_t threshold,
                                     std::int32_t strength, PointList& list, ScanOrder order) {
  return PlainBmp24FastRoadOrTwoSteps(
      picture, threshold, strength, list, order, [&](const Bmp24Layout& layout) {
        ConvertAndExtractRows(picture, layout, threshold, strength, list, order,
                              [&](int y) { return picture.data() + layout.Offset(0, y); });
        return std::move(picture);
      });
}

}  // namespace quenlo
