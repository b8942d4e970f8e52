#include "drawing/point_index.h"

#include <algorithm>
#include <limits>

namespace quenlo {
namespace {

constexpr std::int64_t kCellSize = 2;
// Blocks are kBlockCells x kBlockCells cells; the flat table stores the cells block by block, so
// that the cells of a block (and their entries) lie together in memory.
constexpr std::int64_t kBlockShift = 3;
constexpr std::int64_t kBlockCells = std::int64_t{1} << kBlockShift;
constexpr std::int64_t kCellsPerBlock = kBlockCells * kBlockCells;
// A square covering at most this many cells is scanned by merging their lists; a larger one by
// repeated "next record in list order" searches.
constexpr int kMergedCells = 4;
// The flat cell table is used while it has at most this many cells per record (plus a little):
// 8 bytes a cell, so at most 128 bytes a record. A line drawing fills a few per cent of its
// pixels (about 7 cells a record at 2 x 2 pixels a cell); the hash table would cost a lookup per
// cell of every searched square, several times the flat table's time.
constexpr std::int64_t kDenseCellsPerRecord = 16;
constexpr std::int64_t kDenseCellsSlack = 4096;
constexpr std::uint32_t kNoHandle = std::numeric_limits<std::uint32_t>::max();

bool Inside(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy, std::int64_t radius) {
  return WindowScan::Distance(x, cx) <= radius && WindowScan::Distance(y, cy) <= radius;
}

// Calls visit(x, y) for every (x, y) of a rectangle, column by column or row by row.
template <class Visit>
void ForEachPosition(std::int64_t firstX, std::int64_t lastX, std::int64_t firstY,
                     std::int64_t lastY, bool columnsFirst, Visit visit) {
  if (columnsFirst) {
    for (std::int64_t x = firstX; x <= lastX; ++x) {
      for (std::int64_t y = firstY; y <= lastY; ++y) visit(x, y);
    }
  } else {
    for (std::int64_t y = firstY; y <= lastY; ++y) {
      for (std::int64_t x = firstX; x <= lastX; ++x) visit(x, y);
    }
  }
}

}  // namespace

std::int64_t PointIndex::CellCoordinate(std::int64_t pixel) {
  // Rounds towards minus infinity, so cells never straddle 0.
  return pixel >= 0 ? pixel / kCellSize : -((-pixel + kCellSize - 1) / kCellSize);
}

std::uint64_t PointIndex::CellKey(std::int64_t cellX, std::int64_t cellY) {
  const auto high = static_cast<std::uint32_t>(static_cast<std::int32_t>(cellX));
  const auto low = static_cast<std::uint32_t>(static_cast<std::int32_t>(cellY));
  // Spread the bits: the standard library's integer hash is the identity.
  return ((std::uint64_t{high} << 32) | low) * 0x9E3779B97F4A7C15ull;
}

PointIndex::PointIndex(const PointList& points) : points_(points), remaining_(points.size()) {
  const std::size_t count = points_.size();
  next_.resize(count + 1);
  previous_.resize(count + 1);
  for (std::size_t handle = 0; handle <= count; ++handle) {
    next_[handle] = static_cast<std::uint32_t>(handle == count ? 0 : handle + 1);
    previous_[handle] = static_cast<std::uint32_t>(handle == 0 ? count : handle - 1);
  }
  if (count == 0) return;

  std::size_t columnOrderPairs = 0;
  std::size_t rowOrderPairs = 0;
  for (std::size_t i = 1; i < count; ++i) {
    const PixelPoint& a = points_[i - 1];
    const PixelPoint& b = points_[i];
    columnOrderPairs += a.x < b.x || (a.x == b.x && a.y < b.y);
    rowOrderPairs += a.y < b.y || (a.y == b.y && a.x < b.x);
  }
  columnsFirst_ = columnOrderPairs > rowOrderPairs;
  BuildCells();
}

void PointIndex::BuildCells() {
  const std::size_t count = points_.size();
  minCellX_ = minCellY_ = std::numeric_limits<std::int64_t>::max();
  maxCellX_ = maxCellY_ = std::numeric_limits<std::int64_t>::min();
  for (const PixelPoint& p : points_) {
    minCellX_ = std::min(minCellX_, CellCoordinate(p.x));
    maxCellX_ = std::max(maxCellX_, CellCoordinate(p.x));
    minCellY_ = std::min(minCellY_, CellCoordinate(p.y));
    maxCellY_ = std::max(maxCellY_, CellCoordinate(p.y));
  }
  // The flat table covers whole blocks over the bounding box; both spans are below 2^31
  // cells, so the count fits in 64 bits.
  blocksPerRow_ = ((maxCellX_ - minCellX_) >> kBlockShift) + 1;
  const std::int64_t blockRows = ((maxCellY_ - minCellY_) >> kBlockShift) + 1;
  const std::int64_t tableCells = blocksPerRow_ * blockRows * kCellsPerBlock;
  denseCells_ =
      tableCells <= kDenseCellsPerRecord * static_cast<std::int64_t>(count) + kDenseCellsSlack &&
      tableCells < std::numeric_limits<std::int32_t>::max();

  cellOfRecord_.resize(count);
  std::size_t cellCount = 0;
  if (denseCells_) {
    cellCount = static_cast<std::size_t>(tableCells);
    for (std::size_t i = 0; i < count; ++i) {
      cellOfRecord_[i] = static_cast<std::uint32_t>(
          CellId(CellCoordinate(points_[i].x), CellCoordinate(points_[i].y)));
    }
  } else {
    sparseCellIds_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t key = CellKey(CellCoordinate(points_[i].x), CellCoordinate(points_[i].y));
      auto inserted = sparseCellIds_.emplace(key, static_cast<std::uint32_t>(cellCount));
      if (inserted.second) ++cellCount;
      cellOfRecord_[i] = inserted.first->second;
    }
  }

  // Counting sort by cell; records enter in list order, so each cell is sorted by handle.
  cells_.assign(cellCount, Cell{});
  for (std::uint32_t cell : cellOfRecord_) ++cells_[cell].count;
  std::uint32_t begin = 0;
  for (Cell& cell : cells_) {
    cell.begin = begin;
    begin += cell.count;
  }
  entries_.resize(count);
  std::vector<std::uint32_t> fill(cellCount);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t cell = cellOfRecord_[i];
    entries_[cells_[cell].begin + fill[cell]++] =
        Entry{static_cast<std::uint32_t>(i + 1), points_[i].x, points_[i].y};
  }

  if (!denseCells_) return;
  blocks_.assign(cellCount / kCellsPerBlock, Block{0, kNoHandle, 0});
  for (std::size_t i = 0; i < count; ++i) {
    Block& block = blocks_[cellOfRecord_[i] / kCellsPerBlock];
    const auto handle = static_cast<std::uint32_t>(i + 1);
    ++block.count;
    block.minHandle = std::min(block.minHandle, handle);
    block.maxHandle = std::max(block.maxHandle, handle);
  }
}

void PointIndex::Remove(std::size_t handle) {
  const std::uint32_t before = previous_[handle];
  const std::uint32_t after = next_[handle];
  next_[before] = after;
  previous_[after] = before;
  --remaining_;

  const std::uint32_t cellId = cellOfRecord_[handle - 1];
  Cell& cell = cells_[cellId];
  Entry* const begin = entries_.data() + cell.begin;
  Entry* const end = begin + cell.count;
  Entry* e = std::lower_bound(begin, end, handle,
                              [](const Entry& entry, std::size_t h) { return entry.handle < h; });
  for (; e + 1 != end; ++e) e[0] = e[1];
  --cell.count;
  if (denseCells_) --blocks_[cellId / kCellsPerBlock].count;
}

inline std::int64_t PointIndex::DenseCellId(std::int64_t cellX, std::int64_t cellY) const {
  const std::int64_t x = cellX - minCellX_;
  const std::int64_t y = cellY - minCellY_;
  return ((y >> kBlockShift) * blocksPerRow_ + (x >> kBlockShift)) * kCellsPerBlock +
         ((y & (kBlockCells - 1)) << kBlockShift) + (x & (kBlockCells - 1));
}

std::int64_t PointIndex::CellId(std::int64_t cellX, std::int64_t cellY) const {
  if (denseCells_) return DenseCellId(cellX, cellY);
  const auto found = sparseCellIds_.find(CellKey(cellX, cellY));
  return found == sparseCellIds_.end() ? kNoCell : found->second;
}

PointIndex::CellRange PointIndex::CellsAround(std::int32_t cx, std::int32_t cy,
                                              std::int64_t radius) const {
  return CellRange{std::max(minCellX_, CellCoordinate(cx - radius)),
                   std::min(maxCellX_, CellCoordinate(cx + radius)),
                   std::max(minCellY_, CellCoordinate(cy - radius)),
                   std::min(maxCellY_, CellCoordinate(cy + radius))};
}

template <class Visit>
void PointIndex::ForEachCell(const CellRange& range, Visit visit) const {
  if (range.Empty()) return;
  if (denseCells_) {
    for (std::int64_t cellY = range.firstY; cellY <= range.lastY; ++cellY) {
      for (std::int64_t cellX = range.firstX; cellX <= range.lastX; ++cellX) {
        const Cell& cell = cells_[static_cast<std::size_t>(DenseCellId(cellX, cellY))];
        if (cell.count == 0) continue;
        visit(entries_.data() + cell.begin, entries_.data() + cell.begin + cell.count);
      }
    }
    return;
  }
  for (std::int64_t cellY = range.firstY; cellY <= range.lastY; ++cellY) {
    for (std::int64_t cellX = range.firstX; cellX <= range.lastX; ++cellX) {
      const std::int64_t id = CellId(cellX, cellY);
      if (id == kNoCell || cells_[id].count == 0) continue;
      const Cell& cell = cells_[id];
      visit(entries_.data() + cell.begin, entries_.data() + cell.begin + cell.count);
    }
  }
}

std::size_t PointIndex::FirstInSquareAfter(std::int32_t cx, std::int32_t cy, std::int64_t radius,
                                           std::size_t after) {
  std::uint32_t best = kNoHandle;
  // The first entry of a cell above `after`, inside the square and below `best`.
  auto searchCell = [&](const Entry* begin, const Entry* end) {
    if (begin->handle >= best || (end - 1)->handle <= after) return;
    const Entry* e = std::upper_bound(
        begin, end, after, [](std::size_t h, const Entry& entry) { return h < entry.handle; });
    for (; e != end && e->handle < best; ++e) {
      if (Inside(e->x, e->y, cx, cy, radius)) {
        best = e->handle;
        return;
      }
    }
  };
  const CellRange range = CellsAround(cx, cy, radius);
  if (!denseCells_) {
    ForEachCell(range, searchCell);
    return best == kNoHandle ? 0 : best;
  }
  if (range.Empty()) return 0;
  ForEachPosition(
      (range.firstX - minCellX_) >> kBlockShift, (range.lastX - minCellX_) >> kBlockShift,
      (range.firstY - minCellY_) >> kBlockShift, (range.lastY - minCellY_) >> kBlockShift,
      columnsFirst_, [&](std::int64_t blockX, std::int64_t blockY) {
        Block& block = blocks_[static_cast<std::size_t>(blockY * blocksPerRow_ + blockX)];
        if (block.count == 0 || block.minHandle >= best || block.maxHandle <= after) return;
        // The block's cells within the range; when that is the whole block, its handle bounds
        // are made exact on the way.
        const std::int64_t blockFirstX = minCellX_ + blockX * kBlockCells;
        const std::int64_t blockFirstY = minCellY_ + blockY * kBlockCells;
        const std::int64_t blockLastX = std::min(maxCellX_, blockFirstX + kBlockCells - 1);
        const std::int64_t blockLastY = std::min(maxCellY_, blockFirstY + kBlockCells - 1);
        const std::int64_t firstX = std::max(range.firstX, blockFirstX);
        const std::int64_t lastX = std::min(range.lastX, blockLastX);
        const std::int64_t firstY = std::max(range.firstY, blockFirstY);
        const std::int64_t lastY = std::min(range.lastY, blockLastY);
        const bool wholeBlock = firstX == blockFirstX && lastX == blockLastX &&
                                firstY == blockFirstY && lastY == blockLastY;
        std::uint32_t minHandle = kNoHandle;
        std::uint32_t maxHandle = 0;
        ForEachPosition(firstX, lastX, firstY, lastY, columnsFirst_,
                        [&](std::int64_t cellX, std::int64_t cellY) {
                          const Cell& cell =
                              cells_[static_cast<std::size_t>(DenseCellId(cellX, cellY))];
                          if (cell.count == 0) return;
                          const Entry* const begin = entries_.data() + cell.begin;
                          const Entry* const end = begin + cell.count;
                          minHandle = std::min(minHandle, begin->handle);
                          maxHandle = std::max(maxHandle, (end - 1)->handle);
                          searchCell(begin, end);
                        });
        if (wholeBlock) {
          block.minHandle = minHandle;
          block.maxHandle = maxHandle;
        }
      });
  return best == kNoHandle ? 0 : best;
}

std::size_t PointIndex::ScanWindow(std::int32_t cx, std::int32_t cy, std::int32_t window,
                                   std::int64_t initialBest) {
  WindowScan scan(cx, cy, window, initialBest);
  if (window < 0 || remaining_ == 0) return 0;
  const CellRange cells = CellsAround(cx, cy, window);
  if (cells.Count() > static_cast<std::int64_t>(remaining_)) {
    for (std::uint32_t h = next_[0]; h != 0 && !scan.Settled(); h = next_[h]) {
      scan.Visit(points_[h - 1].x, points_[h - 1].y, h);
    }
    return scan.Chosen();
  }
  if (cells.Count() <= kMergedCells) {
    // Merge the few cells' lists, each in list order already, skipping records outside the
    // narrowing window.
    struct Cursor {
      const Entry* at;
      const Entry* end;
    };
    Cursor cursors[kMergedCells];
    int cursorCount = 0;
    ForEachCell(cells, [&](const Entry* begin, const Entry* end) {
      cursors[cursorCount++] = Cursor{begin, end};
    });
    for (;;) {
      Cursor* next = nullptr;
      for (Cursor* cursor = cursors; cursor != cursors + cursorCount; ++cursor) {
        while (cursor->at != cursor->end &&
               !Inside(cursor->at->x, cursor->at->y, cx, cy, scan.Window())) {
          ++cursor->at;
        }
        if (cursor->at != cursor->end &&
            (next == nullptr || cursor->at->handle < next->at->handle)) {
          next = cursor;
        }
      }
      if (next == nullptr) break;
      scan.Visit(next->at->x, next->at->y, next->at->handle);
      ++next->at;
      if (scan.Settled()) break;
    }
    return scan.Chosen();
  }
  // Visit the records of the (narrowing) square in list order, one search per record: the
  // records of the square with smaller handles have all been visited already.
  std::size_t after = 0;
  for (;;) {
    const std::size_t h = FirstInSquareAfter(cx, cy, scan.Window(), after);
    if (h == 0) break;
    scan.Visit(points_[h - 1].x, points_[h - 1].y, h);
    if (scan.Settled()) break;
    after = h;
  }
  return scan.Chosen();
}

std::size_t PointIndex::FindStraightContinuation(PixelPoint previous, PixelPoint a,
                                                 std::int32_t connectOffset) {
  StraightRunScan scan(previous, a, connectOffset);
  if (connectOffset < 0 || remaining_ == 0) return 0;
  const CellRange cells = CellsAround(a.x, a.y, connectOffset);
  if (cells.Count() > static_cast<std::int64_t>(remaining_)) {
    for (std::uint32_t h = next_[0]; h != 0; h = next_[h]) {
      scan.Offer(points_[h - 1].x, points_[h - 1].y, h);
    }
  } else {
    ForEachCell(cells, [&](const Entry* begin, const Entry* end) {
      for (const Entry* e = begin; e != end; ++e) scan.Offer(e->x, e->y, e->handle);
    });
  }
  return scan.Chosen();
}

}  // namespace quenlo
