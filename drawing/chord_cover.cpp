#include "drawing/chord_cover.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <queue>
#include <tuple>
#include <utility>

namespace quenlo {
namespace {

// The four directions, each with the line a point lies on and its position along that line:
// consecutive positions on one line are neighbours in that direction.
struct Direction {
  std::int32_t dx;
  std::int32_t dy;
};
constexpr Direction kDirections[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

std::int64_t LineOf(const PixelPoint& p, int direction) {
  switch (direction) {
    case 0:
      return p.y;
    case 1:
      return p.x;
    case 2:
      return std::int64_t{p.x} - p.y;
    default:
      return std::int64_t{p.x} + p.y;
  }
}

std::int64_t PositionOf(const PixelPoint& p, int direction) { return direction == 1 ? p.y : p.x; }

// A maximal run of one direction: the points order[begin, end) of that direction.
struct Run {
  std::uint32_t begin;
  std::uint32_t end;
  std::uint8_t direction;
};

// The greedy choice over the maximal runs. order[d] lists the point numbers line by line, each
// line by position, so that every run is a slice of it.
class Cover {
 public:
  explicit Cover(std::vector<PixelPoint> points) : points_(std::move(points)) {
    covered_.assign(points_.size(), 0);
    for (int d = 0; d < 4; ++d) FindRuns(d);
  }

  std::vector<Chord> Take() {
    // The run that covers the most uncovered points first; a run that lost some since it was
    // queued goes back with its new gain. Ties go to the run found first, so the result does
    // not depend on the queue's inner order.
    using Entry = std::pair<std::uint32_t, std::uint32_t>;  // (gain, ~run number)
    std::priority_queue<Entry> queue;
    for (std::uint32_t r = 0; r < runs_.size(); ++r) {
      queue.push({runs_[r].end - runs_[r].begin, ~r});
    }
    std::vector<Chord> chords;
    while (!queue.empty()) {
      const auto [queuedGain, inverted] = queue.top();
      queue.pop();
      const std::uint32_t r = ~inverted;
      const Run& run = runs_[r];
      const std::vector<std::uint32_t>& order = order_[run.direction];
      std::uint32_t first = run.begin;
      while (first < run.end && covered_[order[first]]) ++first;
      if (first == run.end) continue;
      std::uint32_t last = run.end - 1;
      while (covered_[order[last]]) --last;
      if (first == last) continue;  // left to the dots
      std::uint32_t gain = 0;
      for (std::uint32_t i = first; i <= last; ++i) gain += covered_[order[i]] ? 0 : 1;
      if (gain < queuedGain) {
        queue.push({gain, inverted});
        continue;
      }
      for (std::uint32_t i = first; i <= last; ++i) covered_[order[i]] = 1;
      chords.push_back({points_[order[first]], points_[order[last]]});
    }
    for (std::size_t i = 0; i < points_.size(); ++i) {
      if (!covered_[i]) chords.push_back({points_[i], points_[i]});
    }
    return chords;
  }

 private:
  void FindRuns(int d) {
    std::vector<std::uint32_t>& order = order_[d];
    order.resize(points_.size());
    std::iota(order.begin(), order.end(), 0u);
    // The points are sorted by row, then column: direction 0's order already.
    if (d != 0) {
      std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::make_pair(LineOf(points_[a], d), PositionOf(points_[a], d)) <
               std::make_pair(LineOf(points_[b], d), PositionOf(points_[b], d));
      });
    }
    std::uint32_t begin = 0;
    for (std::uint32_t i = 1; i <= order.size(); ++i) {
      const bool continues =
          i < order.size() && LineOf(points_[order[i]], d) == LineOf(points_[order[i - 1]], d) &&
          PositionOf(points_[order[i]], d) == PositionOf(points_[order[i - 1]], d) + 1;
      if (continues) continue;
      // Runs of one point are not queued: points left uncovered become dots at the end.
      if (i - begin >= 2) runs_.push_back({begin, i, static_cast<std::uint8_t>(d)});
      begin = i;
    }
  }

  std::vector<PixelPoint> points_;
  std::vector<std::uint8_t> covered_;
  std::vector<std::uint32_t> order_[4];
  std::vector<Run> runs_;
};

double SquaredDistance(const PixelPoint& a, const PixelPoint& b) {
  const double dx = static_cast<double>(std::int64_t{a.x} - b.x);
  const double dy = static_cast<double>(std::int64_t{a.y} - b.y);
  return dx * dx + dy * dy;
}

// A 2-d tree over the chord ends that answers "the nearest remaining end" in about log n steps
// and removes ends. The tree is implicit: the range [lo, hi) of `ends_` has its splitting end
// at the middle, the lower half before it and the upper half after it; `remaining_` counts the
// remaining ends of each range at its middle, so that emptied ranges are passed over.
class EndTree {
 public:
  explicit EndTree(std::vector<PixelPoint> ends) : ends_(std::move(ends)) {
    nodes_.resize(ends_.size());
    std::iota(nodes_.begin(), nodes_.end(), 0u);
    remaining_.assign(ends_.size(), 0);
    slotOf_.assign(ends_.size(), 0);
    Build(0, nodes_.size(), 0);
    for (std::size_t slot = 0; slot < nodes_.size(); ++slot) slotOf_[nodes_[slot]] = slot;
    gone_.assign(ends_.size(), 0);
  }

  // The nearest remaining end (the lowest number among equally near ones); the tree must not
  // be empty.
  std::uint32_t Nearest(const PixelPoint& from) {
    best_ = std::numeric_limits<std::uint32_t>::max();
    bestDistance_ = std::numeric_limits<double>::infinity();
    Search(from, 0, nodes_.size(), 0);
    return best_;
  }

  void Remove(std::uint32_t end) {
    const std::size_t slot = slotOf_[end];
    std::size_t lo = 0, hi = nodes_.size();
    while (true) {
      const std::size_t mid = lo + (hi - lo) / 2;
      --remaining_[mid];
      if (slot == mid) break;
      if (slot < mid) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    gone_[end] = 1;
  }

 private:
  static std::int64_t Axis(const PixelPoint& p, int axis) { return axis == 0 ? p.x : p.y; }

  void Build(std::size_t lo, std::size_t hi, int axis) {
    if (lo >= hi) return;
    const std::size_t mid = lo + (hi - lo) / 2;
    std::nth_element(nodes_.begin() + lo, nodes_.begin() + mid, nodes_.begin() + hi,
                     [&](std::uint32_t a, std::uint32_t b) {
                       return std::make_pair(Axis(ends_[a], axis), a) <
                              std::make_pair(Axis(ends_[b], axis), b);
                     });
    remaining_[mid] = static_cast<std::uint32_t>(hi - lo);
    Build(lo, mid, 1 - axis);
    Build(mid + 1, hi, 1 - axis);
  }

  void Search(const PixelPoint& from, std::size_t lo, std::size_t hi, int axis) {
    if (lo >= hi) return;
    const std::size_t mid = lo + (hi - lo) / 2;
    if (remaining_[mid] == 0) return;
    const std::uint32_t end = nodes_[mid];
    if (!gone_[end]) {
      const double distance = SquaredDistance(from, ends_[end]);
      if (distance < bestDistance_ || (distance == bestDistance_ && end < best_)) {
        bestDistance_ = distance;
        best_ = end;
      }
    }
    const double offset = static_cast<double>(Axis(from, axis) - Axis(ends_[end], axis));
    const bool lowerFirst = offset < 0;
    if (lowerFirst) {
      Search(from, lo, mid, 1 - axis);
      if (offset * offset <= bestDistance_) Search(from, mid + 1, hi, 1 - axis);
    } else {
      Search(from, mid + 1, hi, 1 - axis);
      if (offset * offset <= bestDistance_) Search(from, lo, mid, 1 - axis);
    }
  }

  std::vector<PixelPoint> ends_;
  std::vector<std::uint32_t> nodes_;      // end numbers in tree order
  std::vector<std::uint32_t> remaining_;  // per range, at its middle slot
  std::vector<std::size_t> slotOf_;
  std::vector<std::uint8_t> gone_;
  std::uint32_t best_ = 0;
  double bestDistance_ = 0;
};

// Nearest-neighbour order over the chord ends, from picture point (0, 0).
std::vector<Chord> OrderForShortTravel(const std::vector<Chord>& chords) {
  std::vector<PixelPoint> ends;
  ends.reserve(chords.size() * 2);
  for (const Chord& chord : chords) {
    ends.push_back(chord.from);
    ends.push_back(chord.to);
  }
  EndTree tree(std::move(ends));
  std::vector<Chord> ordered;
  ordered.reserve(chords.size());
  PixelPoint pen{0, 0};
  for (std::size_t i = 0; i < chords.size(); ++i) {
    const std::uint32_t end = tree.Nearest(pen);
    const std::uint32_t c = end / 2;
    tree.Remove(2 * c);
    tree.Remove(2 * c + 1);
    const bool reversed = end % 2 == 1;
    ordered.push_back(reversed ? Chord{chords[c].to, chords[c].from} : chords[c]);
    pen = ordered.back().to;
  }
  return ordered;
}

}  // namespace

std::vector<Chord> CoverWithChords(const PointList& points) {
  std::vector<PixelPoint> distinct(points);
  std::sort(distinct.begin(), distinct.end(), [](const PixelPoint& a, const PixelPoint& b) {
    return std::tie(a.y, a.x) < std::tie(b.y, b.x);
  });
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  if (distinct.empty()) return {};
  return OrderForShortTravel(Cover(std::move(distinct)).Take());
}

bool IsChord(const Chord& chord) {
  const std::int64_t dx = std::int64_t{chord.to.x} - chord.from.x;
  const std::int64_t dy = std::int64_t{chord.to.y} - chord.from.y;
  return dx == 0 || dy == 0 || std::llabs(dx) == std::llabs(dy);
}

std::vector<PixelPoint> ChordPixels(const Chord& chord) {
  if (!IsChord(chord)) return {};
  const std::int64_t dx = std::int64_t{chord.to.x} - chord.from.x;
  const std::int64_t dy = std::int64_t{chord.to.y} - chord.from.y;
  const std::int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
  const std::int64_t stepX = dx > 0 ? 1 : dx < 0 ? -1 : 0;
  const std::int64_t stepY = dy > 0 ? 1 : dy < 0 ? -1 : 0;
  std::vector<PixelPoint> pixels;
  pixels.reserve(static_cast<std::size_t>(steps) + 1);
  for (std::int64_t i = 0; i <= steps; ++i) {
    pixels.push_back({static_cast<std::int32_t>(chord.from.x + stepX * i),
                      static_cast<std::int32_t>(chord.from.y + stepY * i)});
  }
  return pixels;
}

}  // namespace quenlo
