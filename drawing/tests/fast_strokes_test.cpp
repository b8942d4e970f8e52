#include "drawing/fast_strokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drawing/tests/fake_paint_target.h"

namespace quenlo {
namespace {

constexpr ColourValue kInk = FakePaintTarget::kInk;
constexpr ColourValue kPaper = FakePaintTarget::kPaper;
constexpr ScreenPoint kOrigin{20, 30};

// A small line drawing: lines in the four directions and at other slopes, a filled patch and
// lone dots.
PointList LineDrawing() {
  PointList points;
  for (std::int32_t i = 0; i < 40; ++i) {
    points.push_back({i, 0});                // a row
    points.push_back({0, i});                // a column
    points.push_back({i, i});                // a diagonal
    points.push_back({50 + i, 45 - i});      // an anti-diagonal
    points.push_back({10 + i, 60 + i / 3});  // a shallow slope
  }
  for (std::int32_t y = 0; y < 5; ++y) {
    for (std::int32_t x = 0; x < 6; ++x) points.push_back({70 + x, 70 + y});
  }
  for (std::int32_t i = 0; i < 6; ++i) points.push_back({5 + 7 * i, 90});
  return points;
}

// What the fake screen shows in ink, as picture points (drawn at kOrigin).
std::set<std::pair<std::int32_t, std::int32_t>> InkedPoints(const FakePaintTarget& target) {
  std::set<std::pair<std::int32_t, std::int32_t>> inked;
  for (std::int32_t y = 0; y < target.height; ++y) {
    for (std::int32_t x = 0; x < target.width; ++x) {
      if (target.At(x, y) == kInk) inked.insert({x - kOrigin.x, y - kOrigin.y});
    }
  }
  return inked;
}

std::set<std::pair<std::int32_t, std::int32_t>> SetOf(const PointList& points) {
  std::set<std::pair<std::int32_t, std::int32_t>> set;
  for (const PixelPoint& p : points) set.insert({p.x, p.y});
  return set;
}

// A mouse driver over a fake paint target, the cursor at kOrigin.
struct FastStrokesRig {
  FastStrokesRig()
      : driver(
            target, state, "F5", [] { return std::string("0"); }, [this] { return listSize; }) {
    target.cursor = kOrigin;
  }
  FastStrokesReport Run(const PointList& points, FastStrokesOptions options = {}) {
    listSize = points.size();
    return RunFastStrokes(points, options, driver, state, target, target);
  }
  int RunEnds() const {
    int ends = 0;
    for (std::size_t at = 0; (at = target.log.find("结束作画", at)) != std::string::npos; ++at) {
      ++ends;
    }
    return ends;
  }
  FakePaintTarget target{200, 200};
  DrawingState state;
  std::size_t listSize = 0;
  MouseDriver driver;
};

// Every pixel of `a` has one of `b` within `tolerance` pixels (in x and in y).
bool Near(const std::set<std::pair<std::int32_t, std::int32_t>>& a,
          const std::set<std::pair<std::int32_t, std::int32_t>>& b, std::int32_t tolerance) {
  for (const auto& [x, y] : a) {
    bool found = false;
    for (std::int32_t dy = -tolerance; dy <= tolerance && !found; ++dy) {
      for (std::int32_t dx = -tolerance; dx <= tolerance && !found; ++dx) {
        found = b.count({x + dx, y + dy}) > 0;
      }
    }
    if (!found) return false;
  }
  return true;
}

TEST(FastStrokes, RepairsUntilTheTargetShowsEveryChord) {
  struct Case {
    const char* what;
    std::function<void(FakePaintTarget&)> setUp;
    std::int32_t tolerance;
    bool expectRepairs;
    std::int32_t mostPasses;
  };
  const Case cases[] = {
      {"an exact target: one pass", [](FakePaintTarget&) {}, 0, false, 1},
      {"a target that drops every third press",
       [](FakePaintTarget& t) { t.ignoresEveryThirdPress = true; }, 0, true, 8},
      {"a lagging target, pixel by pixel from the third pass",
       [](FakePaintTarget& t) { t.lags = true; }, 1, true, 3},
      {"a lagging target at tolerance 0", [](FakePaintTarget& t) { t.lags = true; }, 0, true, 3},
      {"ink under some pixels already: left out",
       [](FakePaintTarget& t) {
         for (std::int32_t i = 0; i < 40; i += 3) t.Ink({kOrigin.x + i, kOrigin.y});
       },
       0, false, 1},
  };
  const PointList points = LineDrawing();
  for (const Case& c : cases) {
    FastStrokesRig rig;
    c.setUp(rig.target);
    const FastStrokesReport report = rig.Run(points, {c.tolerance, 8});
    EXPECT_TRUE(report.readBack) << c.what;
    EXPECT_EQ(report.incomplete, 0) << c.what;
    EXPECT_LE(report.passes, c.mostPasses) << c.what;
    EXPECT_EQ(report.chordsSentAgain > 0, c.expectRepairs) << c.what;
    EXPECT_EQ(report.chords, static_cast<std::int32_t>(CoverWithChords(points).size())) << c.what;
    // Exact, or within the tolerance both ways.
    const auto inked = InkedPoints(rig.target);
    const auto wanted = SetOf(points);
    if (c.tolerance == 0) {
      EXPECT_TRUE(inked == wanted) << c.what;
    }
    EXPECT_TRUE(Near(inked, wanted, c.tolerance) && Near(wanted, inked, c.tolerance)) << c.what;
    EXPECT_EQ(rig.RunEnds(), 1) << c.what;
    EXPECT_EQ(rig.state.isDrawing, 0) << c.what;
    // The first pass hands every kStrokesPerHandOver-th stroke over at its release, the
    // repairs every input.
    const auto& unhanded = rig.target.notHandedOver;
    const std::size_t chords = CoverWithChords(points).size();
    EXPECT_LE(std::count(unhanded.begin(), unhanded.end(), "up"),
              chords - chords / MouseDriver::kStrokesPerHandOver)
        << c.what;
    EXPECT_LE(unhanded.size(), 4 * chords) << c.what;
  }
}

// The first pass sends each chord as press, one move, release, with no pause between strokes
// and no hand-over between most of them.
TEST(FastStrokes, FirstPassSendsEachChordAsAStrokeOfItsOwn) {
  FastStrokesRig rig;
  const FastStrokesReport report = rig.Run({{0, 0}, {1, 0}, {2, 0}, {9, 9}});
  EXPECT_EQ(report.chords, 2);
  EXPECT_EQ(report.passes, 1);
  const std::vector<std::string> firstPass(rig.target.input.begin(), rig.target.input.begin() + 7);
  EXPECT_EQ(firstPass, (std::vector<std::string>{"move 20 30", "down", "move 22 30", "wait 0", "up",
                                                 "move 29 39", "down"}));
  EXPECT_EQ(rig.target.notHandedOver, std::vector<std::string>{});  // each input, by default
  EXPECT_NE(rig.target.log.find("1:(0,0)-2-(2,0)\r\n2:(9,9)-1-(9,9)\r\n"), std::string::npos)
      << rig.target.log;
  EXPECT_NE(rig.target.log.find("共画点数 3/4"), std::string::npos) << rig.target.log;

  // Sparse hand-overs: the strokes are handed over together when the pass ends.
  FastStrokesRig sparse;
  FastStrokesOptions options;
  options.handOverEachInput = false;
  sparse.Run({{0, 0}, {1, 0}, {2, 0}, {9, 9}}, options);
  ASSERT_GE(sparse.target.notHandedOver.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(sparse.target.notHandedOver.begin(),
                                     sparse.target.notHandedOver.begin() + 4),
            (std::vector<std::string>{"move 20 30", "down", "move 22 30", "up"}));
}

// A target that shows part of the drawing gets every pass. One that shows nothing at all gets
// a trial of a few chords pixel by pixel after the first pass, and when that shows nothing
// either the run ends: seconds, not minutes of paced passes.
TEST(FastStrokes, RepairsEndWhereTheyCannotHelp) {
  struct Case {
    const char* what;
    std::function<void(FakePaintTarget&)> setUp;
    std::int32_t passes;
  };
  const Case cases[] = {
      {"blind on one part: every pass",
       [](FakePaintTarget& t) { t.blindArea = {kOrigin.x + 60, kOrigin.y, 40, 100}; }, 5},
      {"shows nothing: the first pass and a trial",
       [](FakePaintTarget& t) { t.showsNothing = true; }, 2},
  };
  const PointList points = LineDrawing();
  for (const Case& c : cases) {
    FastStrokesRig rig;
    c.setUp(rig.target);
    const FastStrokesReport report = rig.Run(points, {0, 5});
    EXPECT_TRUE(report.readBack) << c.what;
    EXPECT_EQ(report.passes, c.passes) << c.what;
    EXPECT_GT(report.incomplete, 0) << c.what;
    EXPECT_EQ(rig.RunEnds(), 1) << c.what;
    if (c.passes == 2) {
      EXPECT_EQ(report.incomplete, report.chords) << c.what;
      EXPECT_EQ(report.chordsSentAgain, static_cast<std::int32_t>(kTrialChords)) << c.what;
      EXPECT_LT(rig.target.clock - 1'000'000, 5'000'000) << c.what;
    } else {
      EXPECT_EQ(report.chordsSentAgain, (c.passes - 1) * report.incomplete) << c.what;
    }
  }
}

// What cannot be read is not repaired: the first pass only.
TEST(FastStrokes, NoRepairWithoutReadBack) {
  struct Case {
    const char* what;
    ScreenPoint cursor;
    bool unreadable;
  };
  const Case cases[] = {
      {"a screen that cannot be read", kOrigin, true},
      {"a drawing beyond the screen's edge", {150, 150}, false},
  };
  for (const Case& c : cases) {
    FastStrokesRig rig;
    rig.target.cursor = c.cursor;
    rig.target.unreadable = c.unreadable;
    rig.target.showsNothing = true;
    const FastStrokesReport report = rig.Run(LineDrawing());
    EXPECT_FALSE(report.readBack) << c.what;
    EXPECT_EQ(report.passes, 1) << c.what;
    EXPECT_EQ(report.chordsSentAgain, 0) << c.what;
    EXPECT_EQ(rig.RunEnds(), 1) << c.what;
  }
}

// The program's own window lies over the start of the drawing and takes no ink: its pixels are
// left out. While the log is written its pixels change, more of them than there is ink: their
// colours are not taken for the ink, so the pixels inked before the run are still left out.
TEST(FastStrokes, OwnWindowAreaIsLeftOut) {
  for (const bool logWrites : {false, true}) {
    FastStrokesRig rig;
    rig.target.ownWindow = {kOrigin.x - 5, kOrigin.y - 5, 40, 40};
    if (logWrites) {
      rig.target.millisecondsPerWait = 20;
      for (std::int32_t x = 36; x < 40; ++x) rig.target.Ink({kOrigin.x + x, kOrigin.y});
    }
    const FastStrokesReport report = rig.Run(LineDrawing());
    EXPECT_EQ(report.incomplete, 0) << logWrites;
    EXPECT_EQ(report.passes, 1) << logWrites;
    EXPECT_EQ(rig.target.logWrites > 2, logWrites);
  }
}

TEST(FastStrokes, EmptyListIsARunWithoutStrokes) {
  FastStrokesRig rig;
  const FastStrokesReport report = rig.Run({});
  EXPECT_EQ(report.chords, 0);
  EXPECT_FALSE(report.readBack);
  EXPECT_EQ(rig.target.input, std::vector<std::string>{});  // no press, so no release
  EXPECT_EQ(rig.RunEnds(), 1);
}

// A stop, in the first pass or a repair pass, ends the run at once: nothing more is drawn, and
// the run ends once.
TEST(FastStrokes, AStopEndsTheRunAtOnce) {
  struct Case {
    const char* what;
    std::int64_t stopAtWaitOf;  // the first pause of this length stops the run
    int skipWaits;              // ... after this many of them
    std::int32_t passes;
  };
  const Case cases[] = {
      {"in the first pass, in a point's pause", 0, 2, 1},
      {"while the screen settles after the second pass", kSettleInterval, kSettleFrames, 2},
      {"in the pause before a repaired stroke", PauseBeforeStroke(2), 3, 2},
      {"in a pacing wait of a repaired stroke", ScreenPacing::kPollMicroseconds, 40, 2},
  };
  for (const Case& c : cases) {
    FastStrokesRig rig;
    rig.target.lags = true;
    std::size_t inputAtStop = 0;
    int seen = 0;
    rig.target.onWait = [&](int) {
      const std::string wait = "wait " + std::to_string(c.stopAtWaitOf);
      if (rig.state.isDrawing && rig.target.input.back() == wait && seen++ == c.skipWaits) {
        rig.state.isDrawing = 0;
        inputAtStop = rig.target.input.size();
      }
    };
    const FastStrokesReport report = rig.Run(LineDrawing());
    ASSERT_GT(inputAtStop, 0u) << c.what;
    EXPECT_EQ(report.passes, c.passes) << c.what;
    for (std::size_t i = inputAtStop; i < rig.target.input.size(); ++i) {
      const std::string& line = rig.target.input[i];
      EXPECT_TRUE(line == "up" || line.rfind("wait", 0) == 0) << c.what << ": " << line;
    }
    // The button is up: the last press, if the stop came inside a stroke, was released.
    std::string lastButton = "up";
    for (const std::string& line : rig.target.input) {
      if (line == "down" || line == "up") lastButton = line;
    }
    EXPECT_EQ(lastButton, "up") << c.what;
    EXPECT_EQ(rig.RunEnds(), 1) << c.what;
  }
}

TEST(IncompleteChords, PixelRules) {
  // A 7 x 3 area at (10, 10); the chords are drawn at origin (10, 10). Chord 0: the row y = 1
  // from x = 0 to 4; chord 1: the dot (2, 0); chord 2: the dot (6, 2).
  const ScreenRect area{10, 10, 7, 3};
  const std::vector<Chord> chords = {{{0, 1}, {4, 1}}, {{2, 0}, {2, 0}}, {{6, 2}, {6, 2}}};
  const std::vector<std::string> kBlank = {".......", ".......", "......."};
  struct Case {
    const char* what;
    std::vector<std::string> before;  // '.' paper, '#' ink, 'g' grey
    std::vector<std::string> after;
    std::vector<ScreenRect> ownWindows;
    std::int32_t tolerance;
    std::vector<std::size_t> incomplete;
  };
  const Case cases[] = {
      {"all drawn", kBlank, {"..#....", "#####..", "......#"}, {}, 0, {}},
      {"a pixel missing", kBlank, {"..#....", "##.##..", "......#"}, {}, 0, {0}},
      {"a missing pixel next to a changed one, tolerance 1",
       kBlank,
       {"..#....", "##.##..", "......#"},
       {},
       1,
       {}},
      {"a dot missing with nothing changed near it, tolerance 1",
       kBlank,
       {"..#....", "#####..", "......."},
       {},
       1,
       {2}},
      {"ink there already: left out",
       {".......", "..#....", "......."},
       {"..#....", "#####..", "......#"},
       {},
       0,
       {}},
      {"nothing changed, the ink unknown: all incomplete",
       {".......", "..#....", "......."},
       {".......", "..#....", "......."},
       {},
       0,
       {0, 1, 2}},
      {"under an own window: left out",
       kBlank,
       {"..#....", "###....", "......#"},
       {{13, 11, 10, 1}},
       0,
       {}},
      {"the ink is the colour most changed pixels took, not the rarer grey",
       {".......", "..#....", "......."},
       {"gg#....", "#####..", "g.....#"},
       {},
       0,
       {}},
  };
  auto colours = [&](const std::vector<std::string>& art) {
    std::vector<ColourValue> pixels;
    for (const std::string& row : art) {
      for (char c : row) pixels.push_back(c == '#' ? kInk : c == 'g' ? 0x808080 : kPaper);
    }
    return pixels;
  };
  for (const Case& c : cases) {
    const AreaReadBack readBack{area, colours(c.before), colours(c.after), c.ownWindows};
    EXPECT_EQ(IncompleteChords(chords, {10, 10}, readBack, c.tolerance), c.incomplete) << c.what;
  }
  // Readings that do not fit the area tell nothing.
  const AreaReadBack wrongSize{area, colours({"......."}), colours({"......."}), {}};
  EXPECT_TRUE(IncompleteChords(chords, {10, 10}, wrongSize, 0).empty());
}

TEST(FastStrokesRules, PausesSendingsAndPaths) {
  const std::vector<std::int64_t> pauses = {
      PauseBeforeStroke(0), PauseBeforeStroke(1), PauseBeforeStroke(2), PauseBeforeStroke(3),
      PauseBeforeStroke(4), PauseBeforeStroke(5), PauseBeforeStroke(6), PauseBeforeStroke(1000)};
  EXPECT_EQ(pauses,
            (std::vector<std::int64_t>{0, 0, 1'000, 4'000, 16'000, 64'000, 64'000, 64'000}));
  EXPECT_EQ(SendingFor(1), ChordSending::kWhole);
  EXPECT_EQ(SendingFor(2), ChordSending::kPixelByPixel);
  EXPECT_EQ(SendingFor(7), ChordSending::kPixelByPixel);
  struct Case {
    Chord chord;
    PointList path;
  };
  const Case cases[] = {
      {{{0, 0}, {3, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0}}},
      {{{5, 5}, {4, 6}}, {{5, 5}, {4, 6}, {5, 5}}},
      {{{7, 7}, {7, 7}}, {{7, 7}, {7, 7}, {7, 7}}},
      {{{0, 0}, {1, 3}}, {}},
  };
  for (const Case& c : cases) EXPECT_TRUE(PixelByPixelPath(c.chord) == c.path);
}

TEST(DrawingArea, BoundingBoxGrownByTheTolerance) {
  ScreenRect area;
  ASSERT_TRUE(DrawingArea({{3, 4}, {10, 5}, {-2, 8}}, {100, 200}, 0, area));
  EXPECT_EQ(std::vector<std::int32_t>({area.x, area.y, area.width, area.height}),
            std::vector<std::int32_t>({97, 203, 15, 7}));
  ASSERT_TRUE(DrawingArea({{3, 4}}, {0, 0}, 1, area));
  EXPECT_EQ(std::vector<std::int32_t>({area.x, area.y, area.width, area.height}),
            std::vector<std::int32_t>({1, 2, 5, 5}));
  EXPECT_FALSE(DrawingArea({}, {0, 0}, 0, area));
  EXPECT_FALSE(DrawingArea({{0, 0}, {5000, 5000}}, {0, 0}, 0, area));  // too large to read
  EXPECT_FALSE(DrawingArea({{2147483647, 0}}, {0, 0}, 0, area));       // beyond 32 bits
}

}  // namespace
}  // namespace quenlo
