// PointIndex: the production engine's working copy of a drawing run.
//
// It holds a copy of a point list and answers the planner's and tracer's questions with exactly
// the results of the linear reference (window_scan.h, stroke_steps.h), without looking at every
// remaining record:
//   - records are kept in a grid of 2 x 2 pixel cells; each cell lists its remaining records in
//     list order, so a window scan can visit the records inside its square in list order;
//     blocks of 8 x 8 cells keep bounds of their records' list positions, so that the search
//     for the next record in list order passes over whole blocks;
//   - the remaining records also form a doubly linked list in list order, which gives the first
//     and the last record and O(1) removal;
//   - a scan whose square covers more cells than there are remaining records walks that list
//     instead, so huge windows and far-apart points never iterate over empty cells.
// The grid is a flat table over the points' bounding box when that box is compact, else a hash
// table of the occupied cells; every coordinate of the 32-bit range, duplicates included, is
// handled exactly.
//
// Handles are list positions in the original list counted from 1 (0 means "none"); they keep
// their meaning as records are removed, and their order is the working copy's list order.
// Handles are 32-bit: lists of 2^32 - 1 records or more are not supported (a run's counts are
// 32-bit anyway, and the 32-bit program cannot hold such a list).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "drawing/window_scan.h"
#include "imaging/picture.h"

namespace quenlo {

class PointIndex {
 public:
  explicit PointIndex(const PointList& points);
  PointIndex(const PointIndex&) = delete;
  PointIndex& operator=(const PointIndex&) = delete;

  bool Empty() const { return remaining_ == 0; }
  std::size_t First() const { return next_[0]; }
  std::size_t Last() const { return previous_[0]; }
  PixelPoint At(std::size_t handle) const { return points_[handle - 1]; }
  // Removes a remaining record; the handle must name one.
  void Remove(std::size_t handle);

  // The window scan (window_scan.h) over the remaining records in list order.
  std::size_t ScanWindow(std::int32_t cx, std::int32_t cy, std::int32_t window,
                         std::int64_t initialBest);
  // The straight-run scan (StraightRunScan) over the remaining records.
  std::size_t FindStraightContinuation(PixelPoint previous, PixelPoint a,
                                       std::int32_t connectOffset);

 private:
  struct Entry {
    std::uint32_t handle;
    std::int32_t x;
    std::int32_t y;
  };
  // The remaining entries of a cell are entries_[begin, begin + count), sorted by handle.
  struct Cell {
    std::uint32_t begin = 0;
    std::uint32_t count = 0;
  };
  // A square of kBlockCells x kBlockCells cells (flat table only). The handle bounds hold for
  // every remaining record of the block: removals leave them stale, which only weakens them.
  struct Block {
    std::uint32_t count = 0;
    std::uint32_t minHandle = 0;  // no remaining handle is smaller
    std::uint32_t maxHandle = 0;  // no remaining handle is larger
  };
  // The cells covering a square, clipped to the occupied cells' bounding box.
  struct CellRange {
    std::int64_t firstX;
    std::int64_t lastX;
    std::int64_t firstY;
    std::int64_t lastY;
    bool Empty() const { return firstX > lastX || firstY > lastY; }
    std::int64_t Count() const { return Empty() ? 0 : (lastX - firstX + 1) * (lastY - firstY + 1); }
  };
  static constexpr std::int64_t kNoCell = -1;

  static std::int64_t CellCoordinate(std::int64_t pixel);
  static std::uint64_t CellKey(std::int64_t cellX, std::int64_t cellY);
  void BuildCells();
  CellRange CellsAround(std::int32_t cx, std::int32_t cy, std::int64_t radius) const;
  std::int64_t CellId(std::int64_t cellX, std::int64_t cellY) const;
  std::int64_t DenseCellId(std::int64_t cellX, std::int64_t cellY) const;
  // Calls visit(const Entry* begin, const Entry* end) for every non-empty cell of the range.
  template <class Visit>
  void ForEachCell(const CellRange& range, Visit visit) const;
  // The smallest handle above `after` inside the square of `radius` around (cx, cy), 0 if none.
  std::size_t FirstInSquareAfter(std::int32_t cx, std::int32_t cy, std::int64_t radius,
                                 std::size_t after);

  std::vector<PixelPoint> points_;
  std::size_t remaining_ = 0;
  // Linked list of the remaining records by handle; slot 0 is the head and tail sentinel.
  std::vector<std::uint32_t> next_;
  std::vector<std::uint32_t> previous_;

  std::vector<Entry> entries_;
  std::vector<Cell> cells_;
  std::vector<std::uint32_t> cellOfRecord_;
  std::int64_t minCellX_ = 0;
  std::int64_t minCellY_ = 0;
  std::int64_t maxCellX_ = -1;
  std::int64_t maxCellY_ = -1;
  // The flat table over the bounding box, block by block (CellId), or else a hash table of the
  // occupied cells.
  bool denseCells_ = true;
  std::unordered_map<std::uint64_t, std::uint32_t> sparseCellIds_;
  std::vector<Block> blocks_;
  std::int64_t blocksPerRow_ = 0;
  // Searches go through cells column by column when the list is mostly in column order (as
  // point extraction in column order makes it), else row by row: the record first in list
  // order is then met early and the rest is passed over by its handle bounds.
  bool columnsFirst_ = false;
};

}  // namespace quenlo
