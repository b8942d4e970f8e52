#include "imaging/thinning.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "imaging/bitmap_surface.h"
#include "imaging/bmp24_layout.h"

namespace quenlo {

// Indexed by the neighbour index; 16 entries a line.
const std::array<std::uint8_t, 256> kDeletionTable = {
    0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1,  // 0–15
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,  // 16–31
    0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1,  // 32–47
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,  // 48–63
    1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 64–79
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 80–95
    1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1,  // 96–111
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 112–127
    0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1,  // 128–143
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,  // 144–159
    0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1, 0, 0, 1,  // 160–175
    1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // 176–191
    1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 192–207
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // 208–223
    1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0,  // 224–239
    1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0,  // 240–255
};

namespace {

// The two passes of a cycle. A pass runs along lines (the horizontal pass along rows, the
// vertical pass along columns), lines 1 to count - 2, positions from 1 while below
// length - 2 in each.
enum class Pass { kHorizontal, kVertical };

// The working copy of a 24-bit BMP, addressed by pixel. Rows are stored bottom-up, so the
// picture row above a pixel is the next row in the bytes.
class ThinningPicture {
 public:
  ThinningPicture(PictureBytes& bytes, const Bmp24Layout& layout)
      : bytes_(bytes), layout_(layout), stride_(static_cast<std::ptrdiff_t>(layout.rowStride)) {}

  int Width() const { return layout_.width; }
  int Height() const { return layout_.height; }

  // Lines of a pass, and the positions along each.
  template <Pass pass>
  int LineCount() const {
    return pass == Pass::kHorizontal ? Height() : Width();
  }
  template <Pass pass>
  int LineLength() const {
    return pass == Pass::kHorizontal ? Width() : Height();
  }
  template <Pass pass>
  std::uint8_t* AtLine(int line, int position) {
    return pass == Pass::kHorizontal ? At(position, line) : At(line, position);
  }
  template <Pass pass>
  bool InPass(int x, int y) const {
    const int line = pass == Pass::kHorizontal ? y : x;
    const int position = pass == Pass::kHorizontal ? x : y;
    return line >= 1 && line <= LineCount<pass>() - 2 && position >= 1 &&
           position < LineLength<pass>() - 2;
  }

  std::uint8_t* At(int x, int y) { return bytes_.data() + layout_.Offset(x, y); }

  static bool IsWhite(const std::uint8_t* pixel) {
    return (pixel[0] & pixel[1] & pixel[2]) == 255;  // no branches: this runs hot
  }

  // Whether a pass examines the pixel at all: the horizontal pass every pixel that is not
  // pure white, the vertical pass every pixel whose blue byte is 0.
  template <Pass pass>
  static bool Examined(const std::uint8_t* pixel) {
    return pass == Pass::kHorizontal ? !IsWhite(pixel) : pixel[0] == 0;
  }

  // Whether a neighbour along the pass (left or right; above or below) is white.
  template <Pass pass>
  bool HasWhiteAlong(const std::uint8_t* pixel) const {
    const std::ptrdiff_t step = pass == Pass::kHorizontal ? 3 : stride_;
    return IsWhite(pixel - step) || IsWhite(pixel + step);
  }

  // The table's verdict for a pixel that is not on the picture's outermost rows or columns.
  bool TableDeletes(const std::uint8_t* pixel) const {
    const std::uint8_t* above = pixel + stride_;
    const std::uint8_t* below = pixel - stride_;
    const int index = IsWhite(above - 3) * kWeightUpperLeft + IsWhite(above) * kWeightAbove +
                      IsWhite(above + 3) * kWeightUpperRight + IsWhite(pixel - 3) * kWeightLeft +
                      IsWhite(pixel + 3) * kWeightRight + IsWhite(below - 3) * kWeightLowerLeft +
                      IsWhite(below) * kWeightBelow + IsWhite(below + 3) * kWeightLowerRight;
    return kDeletionTable[index] != 0;
  }

  static void Delete(std::uint8_t* pixel) { pixel[0] = pixel[1] = pixel[2] = 255; }

  // The black pixels (all three bytes 0), in row order.
  PointList BlackPixels() {
    PointList points;
    for (int y = 0; y < Height(); ++y) {
      const std::uint8_t* pixel = At(0, y);
      for (int x = 0; x < Width(); ++x, pixel += 3)
        if ((pixel[0] | pixel[1] | pixel[2]) == 0) points.push_back({x, y});
    }
    return points;
  }

 private:
  PictureBytes& bytes_;
  Bmp24Layout layout_;
  std::ptrdiff_t stride_;
};

// Sorts keys ascending. Radix sort by bytes, least significant first, as many passes as the
// largest key needs: the candidate lists are long and their keys spread widely.
void SortKeys(std::vector<std::uint32_t>& keys, std::vector<std::uint32_t>& scratch) {
  if (keys.size() < 256) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  const std::uint32_t largest = *std::max_element(keys.begin(), keys.end());
  scratch.resize(keys.size());
  for (int shift = 0; shift < 32 && (largest >> shift) != 0; shift += 8) {
    std::size_t start[257] = {};
    for (std::uint32_t key : keys) ++start[((key >> shift) & 0xFF) + 1];
    for (int digit = 1; digit <= 256; ++digit) start[digit] += start[digit - 1];
    for (std::uint32_t key : keys) scratch[start[(key >> shift) & 0xFF]++] = key;
    keys.swap(scratch);
  }
}

void Pump(const PumpEvents& pumpEvents) {
  if (pumpEvents) pumpEvents();
}

// The plain sweep: every pass visits every pixel of its range.
class SweepThinning {
 public:
  explicit SweepThinning(ThinningPicture& picture) : picture_(picture) {}

  bool RunCycle(const PumpEvents& pumpEvents) {
    const bool horizontal = RunPass<Pass::kHorizontal>(pumpEvents);
    const bool vertical = RunPass<Pass::kVertical>(pumpEvents);
    return horizontal || vertical;
  }

 private:
  template <Pass pass>
  bool RunPass(const PumpEvents& pumpEvents) {
    bool deleted = false;
    for (int line = 1; line <= picture_.LineCount<pass>() - 2; ++line) {
      int position = 1;
      while (position < picture_.LineLength<pass>() - 2) {
        std::uint8_t* pixel = picture_.AtLine<pass>(line, position);
        if (!ThinningPicture::Examined<pass>(pixel) || !picture_.HasWhiteAlong<pass>(pixel) ||
            !picture_.TableDeletes(pixel)) {
          position += 1;
          continue;
        }
        ThinningPicture::Delete(pixel);
        deleted = true;
        position += 2;  // the next pixel along the pass is not examined
      }
      Pump(pumpEvents);
    }
    return deleted;
  }

  ThinningPicture& picture_;
};

// The same cycles, visiting in each pass only its candidates: the pixels it examines that
// have a white neighbour along the pass. No pixel ever stops being white, so a candidate stays
// one until it is deleted, and a pixel becomes one only when a neighbour along the pass is
// deleted. That neighbour lies on the same line, where the pass has already gone by or skips
// it, so candidates that appear during a pass wait for the next pass of their kind.
// Candidates are kept sorted in the pass's visiting order, as keys line * length + position.
class CandidateThinning {
 public:
  explicit CandidateThinning(ThinningPicture& picture) : picture_(picture) {
    for (int y = 1; y <= picture_.Height() - 2; ++y) {
      for (int x = 1; x < picture_.Width() - 1; ++x) {
        AddIfCandidate<Pass::kHorizontal>(x, y, horizontal_.candidates);
        AddIfCandidate<Pass::kVertical>(x, y, vertical_.candidates);
      }
    }
    SortKeys(vertical_.candidates, mergeBuffer_);
  }

  // True when the cycle deleted a pixel.
  bool RunCycle(const PumpEvents& pumpEvents) {
    const bool horizontal = RunPass<Pass::kHorizontal>(pumpEvents);
    const bool vertical = RunPass<Pass::kVertical>(pumpEvents);
    return horizontal || vertical;
  }

 private:
  struct Candidates {
    std::vector<std::uint32_t> candidates;  // sorted, each key once
    std::vector<std::uint32_t> fresh;       // found since the last pass, unsorted
  };

  template <Pass pass>
  Candidates& CandidatesOf() {
    return pass == Pass::kHorizontal ? horizontal_ : vertical_;
  }

  template <Pass pass>
  std::uint32_t Key(int x, int y) const {
    return pass == Pass::kHorizontal
               ? static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(picture_.Width()) +
                     static_cast<std::uint32_t>(x)
               : static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(picture_.Height()) +
                     static_cast<std::uint32_t>(y);
  }

  template <Pass pass>
  void AddIfCandidate(int x, int y, std::vector<std::uint32_t>& keys) {
    if (!picture_.InPass<pass>(x, y)) return;
    const std::uint8_t* pixel = picture_.At(x, y);
    if (ThinningPicture::Examined<pass>(pixel) && picture_.HasWhiteAlong<pass>(pixel))
      keys.push_back(Key<pass>(x, y));
  }

  template <Pass pass>
  bool RunPass(const PumpEvents& pumpEvents) {
    Candidates& own = CandidatesOf<pass>();
    MergeFresh(own);
    std::vector<std::uint32_t>& keys = own.candidates;
    const std::uint32_t length = static_cast<std::uint32_t>(picture_.LineLength<pass>());
    bool deleted = false;
    std::size_t read = 0;
    std::size_t kept = 0;
    for (int line = 1; line <= picture_.LineCount<pass>() - 2; ++line) {
      const std::uint32_t lineStart = static_cast<std::uint32_t>(line) * length;
      int skipped = -1;  // the position after a deletion, which the pass does not examine
      while (read < keys.size() && keys[read] < lineStart + length) {
        const std::uint32_t key = keys[read++];
        const int position = static_cast<int>(key - lineStart);
        std::uint8_t* pixel = picture_.AtLine<pass>(line, position);
        if (!ThinningPicture::Examined<pass>(pixel)) continue;  // deleted since it was added
        if (position == skipped || !picture_.HasWhiteAlong<pass>(pixel) ||
            !picture_.TableDeletes(pixel)) {
          keys[kept++] = key;
          continue;
        }
        ThinningPicture::Delete(pixel);
        deleted = true;
        skipped = position + 1;
        const int x = pass == Pass::kHorizontal ? position : line;
        const int y = pass == Pass::kHorizontal ? line : position;
        AddIfCandidate<Pass::kHorizontal>(x - 1, y, horizontal_.fresh);
        AddIfCandidate<Pass::kHorizontal>(x + 1, y, horizontal_.fresh);
        AddIfCandidate<Pass::kVertical>(x, y - 1, vertical_.fresh);
        AddIfCandidate<Pass::kVertical>(x, y + 1, vertical_.fresh);
      }
      Pump(pumpEvents);
    }
    keys.resize(kept);
    return deleted;
  }

  // Adds the fresh candidates to the sorted list, each key once.
  void MergeFresh(Candidates& own) {
    if (own.fresh.empty()) return;
    SortKeys(own.fresh, mergeBuffer_);
    own.fresh.erase(std::unique(own.fresh.begin(), own.fresh.end()), own.fresh.end());
    mergeBuffer_.clear();
    std::set_union(own.candidates.begin(), own.candidates.end(), own.fresh.begin(), own.fresh.end(),
                   std::back_inserter(mergeBuffer_));
    own.candidates.swap(mergeBuffer_);
    own.fresh.clear();
  }

  ThinningPicture& picture_;
  Candidates horizontal_;
  Candidates vertical_;
  std::vector<std::uint32_t> mergeBuffer_;
};

// Preparation and result shared by both versions; `Thinning` runs the cycles.
template <typename Thinning>
PictureBytes Thin(PictureBytes& picture, PointList& list, const PumpEvents& pumpEvents) {
  EmptyPointList(list);
  PictureBytes encoding;
  {
    BitmapSurface surface;
    if (!surface.Load(picture)) return {};
    encoding = surface.Encode();
  }
  picture = encoding;
  Bmp24Layout layout;
  if (!ReadBmp24Layout(encoding, layout)) return encoding;
  ThinningPicture working(encoding, layout);
  if (static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.height) >
      std::numeric_limits<std::uint32_t>::max()) {
    // Beyond 32-bit candidate keys (the surface's size limit keeps pictures far below).
    SweepThinning sweep(working);
    while (sweep.RunCycle(pumpEvents)) {
    }
  } else {
    Thinning thinning(working);
    while (thinning.RunCycle(pumpEvents)) {
    }
  }
  // Filled only now, and replacing whatever the list holds: the pumped events may have
  // rebuilt it meanwhile.
  PointList points = working.BlackPixels();
  list.swap(points);
  return encoding;
}

}  // namespace

PictureBytes ThinLines(PictureBytes& picture, PointList& list, const PumpEvents& pumpEvents) {
  try {
    return Thin<CandidateThinning>(picture, list, pumpEvents);
  } catch (const std::bad_alloc&) {  // no memory for the working copy or the candidates
    EmptyPointList(list);
    return {};
  }
}

PictureBytes ThinLinesReference(PictureBytes& picture, PointList& list,
                                const PumpEvents& pumpEvents) {
  try {
    return Thin<SweepThinning>(picture, list, pumpEvents);
  } catch (const std::bad_alloc&) {
    EmptyPointList(list);
    return {};
  }
}

}  // namespace quenlo
