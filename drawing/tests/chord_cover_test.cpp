#include "drawing/chord_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drawing/tests/random_lists.h"
#include "imaging/canvas.h"
#include "imaging/picture_operations.h"

namespace quenlo {
namespace {

using PointSet = std::set<std::pair<std::int32_t, std::int32_t>>;

PointSet SetOf(const PointList& points) {
  PointSet set;
  for (const PixelPoint& p : points) set.insert({p.x, p.y});
  return set;
}

// The '#' cells of the art, row by row.
PointList PointsOf(const std::vector<std::string>& art) {
  PointList points;
  for (std::size_t y = 0; y < art.size(); ++y) {
    for (std::size_t x = 0; x < art[y].size(); ++x) {
      if (art[y][x] == '#') points.push_back({static_cast<int>(x), static_cast<int>(y)});
    }
  }
  return points;
}

// Every chord is a dot or runs along one of the four directions, lies wholly in the list, and
// the chords together draw exactly the list's points.
void ExpectExactCover(const PointList& points, const std::vector<Chord>& chords,
                      const std::string& what) {
  const PointSet wanted = SetOf(points);
  PointSet drawn;
  for (const Chord& chord : chords) {
    ASSERT_TRUE(IsChord(chord)) << what;
    for (const PixelPoint& p : ChordPixels(chord)) {
      ASSERT_TRUE(wanted.count({p.x, p.y}))
          << what << ": (" << p.x << "," << p.y << ") is not in the list";
      drawn.insert({p.x, p.y});
    }
  }
  EXPECT_EQ(drawn, wanted) << what;
}

PointList BuiltinPicturePoints() {
  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points;
  ShowFirstPicture(canvas, points, 150);
  return points;
}

// The plain reference: the same greedy choice and order by scanning every run and every chord
// end at each step.
std::vector<Chord> ReferenceCover(const PointList& points) {
  const PointSet set = SetOf(points);
  auto has = [&](std::int64_t x, std::int64_t y) {
    const auto inRange = [](std::int64_t v) { return v == static_cast<std::int32_t>(v); };
    return inRange(x) && inRange(y) &&
           set.count({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}) > 0;
  };
  struct Direction {
    int dx, dy;
  };
  const Direction kDirections[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  // The runs of at least two points, direction by direction, each direction's ordered by line
  // (y; x; x - y; x + y), then by position along it (x; y; x; x).
  std::vector<PointList> runs;
  for (int d = 0; d < 4; ++d) {
    std::vector<std::pair<std::pair<std::int64_t, std::int64_t>, PixelPoint>> starts;
    for (const auto& [x, y] : set) {
      if (has(std::int64_t{x} - kDirections[d].dx, std::int64_t{y} - kDirections[d].dy)) continue;
      const std::int64_t line = d == 0   ? y
                                : d == 1 ? x
                                : d == 2 ? std::int64_t{x} - y
                                         : std::int64_t{x} + y;
      starts.push_back({{line, d == 1 ? y : x}, {x, y}});
    }
    std::sort(starts.begin(), starts.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& start : starts) {
      PointList run{start.second};
      while (has(std::int64_t{run.back().x} + kDirections[d].dx,
                 std::int64_t{run.back().y} + kDirections[d].dy)) {
        run.push_back({run.back().x + kDirections[d].dx, run.back().y + kDirections[d].dy});
      }
      if (run.size() >= 2) runs.push_back(run);
    }
  }
  // The run covering the most uncovered points (at least two), trimmed to them; the rest dots.
  PointSet covered;
  std::vector<Chord> chords;
  for (;;) {
    std::size_t best = runs.size(), bestGain = 1, bestFirst = 0, bestLast = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      std::size_t first = runs[r].size(), last = 0, gain = 0;
      for (std::size_t i = 0; i < runs[r].size(); ++i) {
        if (covered.count({runs[r][i].x, runs[r][i].y})) continue;
        first = std::min(first, i);
        last = i;
        ++gain;
      }
      if (gain > bestGain) {  // the first of the runs with the most
        best = r;
        bestGain = gain;
        bestFirst = first;
        bestLast = last;
      }
    }
    if (best == runs.size()) break;
    for (std::size_t i = bestFirst; i <= bestLast; ++i) {
      covered.insert({runs[best][i].x, runs[best][i].y});
    }
    chords.push_back({runs[best][bestFirst], runs[best][bestLast]});
  }
  PointList byRow(points);
  std::sort(byRow.begin(), byRow.end(), [](const PixelPoint& a, const PixelPoint& b) {
    return std::make_pair(a.y, a.x) < std::make_pair(b.y, b.x);
  });
  for (const PixelPoint& p : byRow) {
    if (covered.insert({p.x, p.y}).second) chords.push_back({p, p});
  }
  // Nearest end first from (0, 0); among equally near ends the first in the list.
  std::vector<Chord> ordered;
  std::vector<bool> taken(chords.size(), false);
  PixelPoint pen{0, 0};
  auto distance = [&](const PixelPoint& p) {
    const double dx = static_cast<double>(std::int64_t{p.x} - pen.x);
    const double dy = static_cast<double>(std::int64_t{p.y} - pen.y);
    return dx * dx + dy * dy;
  };
  for (std::size_t n = 0; n < chords.size(); ++n) {
    std::size_t bestEnd = 0;
    double bestDistance = -1;
    for (std::size_t end = 0; end < 2 * chords.size(); ++end) {
      if (taken[end / 2]) continue;
      const Chord& chord = chords[end / 2];
      const double d = distance(end % 2 ? chord.to : chord.from);
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        bestEnd = end;
      }
    }
    taken[bestEnd / 2] = true;
    const Chord& chord = chords[bestEnd / 2];
    ordered.push_back(bestEnd % 2 ? Chord{chord.to, chord.from} : chord);
    pen = ordered.back().to;
  }
  return ordered;
}

bool SameChords(const std::vector<Chord>& a, const std::vector<Chord>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Chord& x, const Chord& y) {
    return x.from == y.from && x.to == y.to;
  });
}

TEST(ChordPixels, DirectionsAndOthers) {
  struct Case {
    Chord chord;
    PointList pixels;
  };
  const Case cases[] = {
      {{{3, 3}, {3, 3}}, {{3, 3}}},
      {{{0, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
      {{{5, 2}, {5, 0}}, {{5, 2}, {5, 1}, {5, 0}}},
      {{{0, 0}, {-2, 2}}, {{0, 0}, {-1, 1}, {-2, 2}}},
      {{{1, 1}, {3, 3}}, {{1, 1}, {2, 2}, {3, 3}}},
      {{{2147483646, 0}, {2147483647, -1}}, {{2147483646, 0}, {2147483647, -1}}},
      {{{0, 0}, {2, 1}}, {}},  // no chord: a slope of 1/2
  };
  for (const Case& c : cases) {
    const PointList pixels = ChordPixels(c.chord);
    EXPECT_TRUE(pixels == c.pixels)
        << c.chord.from.x << "," << c.chord.from.y << " -> " << c.chord.to.x << "," << c.chord.to.y;
  }
}

TEST(CoverWithChords, EmptyListHasNoChords) { EXPECT_TRUE(CoverWithChords({}).empty()); }

TEST(CoverWithChords, CoversListsOfEveryShapeExactly) {
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    for (const NamedList& list : RandomLists(seed)) {
      ExpectExactCover(list.points, CoverWithChords(list.points),
                       list.name + ", seed " + std::to_string(seed));
    }
  }
  const PointList builtin = BuiltinPicturePoints();
  ASSERT_GT(builtin.size(), 3000u);
  const std::vector<Chord> chords = CoverWithChords(builtin);
  ExpectExactCover(builtin, chords, "built-in picture");
  std::printf("built-in picture: %zu points, %zu chords\n", builtin.size(), chords.size());
}

// The same chords in the same order as the plain reference.
TEST(CoverWithChords, MatchesThePlainReference) {
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    for (const NamedList& list : RandomLists(seed)) {
      EXPECT_TRUE(SameChords(CoverWithChords(list.points), ReferenceCover(list.points)))
          << list.name << ", seed " << seed;
    }
  }
  const PointList builtin = BuiltinPicturePoints();
  EXPECT_TRUE(SameChords(CoverWithChords(builtin), ReferenceCover(builtin)));
}

// The longest run goes first, and a chord is trimmed to the part not yet covered.
TEST(CoverWithChords, LongestRunsFirst) {
  struct Case {
    const char* what;
    std::vector<std::string> art;
    std::size_t chords;
    std::vector<std::pair<PixelPoint, PixelPoint>> includes;  // ends, in either order
  };
  const Case cases[] = {
      {"a T: the bar whole, the stem trimmed below it",
       {"#####",  //
        "..#..",  //
        "..#.."},
       2,
       {{{0, 0}, {4, 0}}, {{2, 1}, {2, 2}}}},
      {"a cross: both bars whole, the second drawing the crossing again",
       {"..#..",  //
        "#####",  //
        "..#..",  //
        "..#.."},
       2,
       {{{0, 1}, {4, 1}}, {{2, 0}, {2, 3}}}},
      {"a diagonal through a row: both whole, sharing a pixel",
       {"#....",   //
        ".#...",   //
        "######",  //
        "...#..",  //
        "....#."},
       2,
       {{{0, 0}, {4, 4}}, {{0, 2}, {5, 2}}}},
      {"a filled 3 x 2 block: two rows",
       {"###",  //
        "###"},
       2,
       {{{0, 0}, {2, 0}}, {{0, 1}, {2, 1}}}},
      {"an anti-diagonal and a lone dot",
       {"..#...",  //
        ".#....",  //
        "#....#"},
       2,
       {{{2, 0}, {0, 2}}, {{5, 2}, {5, 2}}}},
  };
  for (const Case& c : cases) {
    const PointList points = PointsOf(c.art);
    const std::vector<Chord> chords = CoverWithChords(points);
    ExpectExactCover(points, chords, c.what);
    EXPECT_EQ(chords.size(), c.chords) << c.what;
    for (const auto& [a, b] : c.includes) {
      const bool found = std::any_of(chords.begin(), chords.end(), [&](const Chord& chord) {
        return (chord.from == a && chord.to == b) || (chord.from == b && chord.to == a);
      });
      EXPECT_TRUE(found) << c.what << ": no chord (" << a.x << "," << a.y << ")-(" << b.x << ","
                         << b.y << ")";
    }
  }
}

// The pen goes from (0, 0) to the nearest chord end, and each chord starts at its end nearer
// the previous chord's end.
TEST(CoverWithChords, OrderKeepsTravelShort) {
  const PointList points = PointsOf({
      "..........",  //
      ".###......",  //
      "..........",  //
      ".......#..",  //
      ".......#..",  //
      ".......#..",  //
      "..........",  //
      "...####...",  //
  });
  const std::vector<Chord> chords = CoverWithChords(points);
  ASSERT_EQ(chords.size(), 3u);
  EXPECT_EQ(chords[0].from, (PixelPoint{1, 1}));
  EXPECT_EQ(chords[0].to, (PixelPoint{3, 1}));
  EXPECT_EQ(chords[1].from, (PixelPoint{7, 3}));
  EXPECT_EQ(chords[1].to, (PixelPoint{7, 5}));
  EXPECT_EQ(chords[2].from, (PixelPoint{6, 7}));
  EXPECT_EQ(chords[2].to, (PixelPoint{3, 7}));
}

}  // namespace
}  // namespace quenlo
