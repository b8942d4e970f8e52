#include "drawing/fast_strokes.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <new>
#include <unordered_map>

#include "drawing/screen_pacing.h"

namespace quenlo {
namespace {

// The area's pixels that changed since "before", own windows left out, and the ink.
class AreaChanges {
 public:
  explicit AreaChanges(const AreaReadBack& readBack) : readBack_(readBack) {
    const ScreenRect& area = readBack.area;
    const std::size_t size = static_cast<std::size_t>(area.width) * area.height;
    excluded_.assign(size, 0);
    for (const ScreenRect& own : readBack.ownWindows) {
      const std::int64_t left = std::max<std::int64_t>(own.x, area.x);
      const std::int64_t top = std::max<std::int64_t>(own.y, area.y);
      const std::int64_t right = std::min<std::int64_t>(std::int64_t{own.x} + own.width,
                                                        std::int64_t{area.x} + area.width);
      const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{own.y} + own.height,
                                                         std::int64_t{area.y} + area.height);
      for (std::int64_t y = top; y < bottom; ++y) {
        for (std::int64_t x = left; x < right; ++x) excluded_[Index(x, y)] = 1;
      }
    }
    changed_.assign(size, 0);
    std::unordered_map<ColourValue, std::size_t> counts;
    for (std::size_t i = 0; i < size; ++i) {
      if (excluded_[i] || readBack.before[i] == readBack.after[i]) continue;
      changed_[i] = 1;
      ++counts[readBack.after[i]];
    }
    std::size_t most = 0;
    for (const auto& [colour, count] : counts) {
      // The lower colour among equally common ones, so that the result is the same every time.
      if (count > most || (count == most && colour < ink_)) {
        most = count;
        ink_ = colour;
      }
    }
    inkKnown_ = most > 0;
  }

  // Whether any pixel outside the own windows changed since "before".
  bool AnyChanged() const { return inkKnown_; }

  bool Ink(ColourValue& ink) const {
    ink = ink_;
    return inkKnown_;
  }

  // True when the pixel shows the target's work or cannot tell anything.
  bool Done(std::int64_t x, std::int64_t y, std::int32_t tolerance) const {
    if (!Inside(x, y)) return true;
    const std::size_t at = Index(x, y);
    if (excluded_[at] || (inkKnown_ && readBack_.before[at] == ink_)) return true;
    for (std::int64_t dy = -tolerance; dy <= tolerance; ++dy) {
      for (std::int64_t dx = -tolerance; dx <= tolerance; ++dx) {
        if (Inside(x + dx, y + dy) && changed_[Index(x + dx, y + dy)]) return true;
      }
    }
    return false;
  }

 private:
  bool Inside(std::int64_t x, std::int64_t y) const {
    const ScreenRect& area = readBack_.area;
    return x >= area.x && y >= area.y && x - area.x < area.width && y - area.y < area.height;
  }
  std::size_t Index(std::int64_t x, std::int64_t y) const {
    return static_cast<std::size_t>((y - readBack_.area.y) * readBack_.area.width +
                                    (x - readBack_.area.x));
  }

  const AreaReadBack& readBack_;
  std::vector<std::uint8_t> excluded_;
  std::vector<std::uint8_t> changed_;
  ColourValue ink_ = 0;
  bool inkKnown_ = false;
};

// IncompleteChords on changes already found.
std::vector<std::size_t> IncompleteChordsIn(const std::vector<Chord>& chords, ScreenPoint origin,
                                            const AreaChanges& changes, std::int32_t tolerance);

class FastStrokesRun {
 public:
  FastStrokesRun(const FastStrokesOptions& options, MouseDriver& driver, DrawingState& state,
                 Desktop& desktop, Screen& screen)
      : tolerance_(std::clamp(options.tolerance, 0, 1)),
        handOverEachInput_(options.handOverEachInput),
        maxPasses_(std::max(options.maxPasses, 1)),
        driver_(driver),
        state_(state),
        desktop_(desktop),
        screen_(screen),
        pacing_(screen, desktop, state.isDrawing, kRepairPacingBound, true),
        pacingBefore_(driver.Pacing()) {}

  FastStrokesReport Run(const PointList& points) {
    driver_.OnRunEvent(0, 0, 0);
    try {
      Draw(points);
    } catch (const std::bad_alloc&) {
      // As a stop: the run ends with what it drew.
    }
    driver_.SetPacing(pacingBefore_);
    driver_.SetHandOverEachInput(true);
    driver_.OnRunEvent(1, strokes_, pointsSent_);
    report_.pacing = pacing_.Figures();
    return report_;
  }

 private:
  bool Going() const { return state_.isDrawing != 0; }

  void Draw(const PointList& points) {
    const std::vector<Chord> chords = CoverWithChords(points);
    report_.chords = static_cast<std::int32_t>(chords.size());
    const ScreenPoint origin = state_.drawOrigin;
    readBack_.ownWindows.clear();
    report_.readBack = DrawingArea(points, origin, tolerance_, readBack_.area) &&
                       screen_.Read(readBack_.area, readBack_.before);

    driver_.SetPacing(nullptr);
    driver_.SetHandOverEachInput(handOverEachInput_);
    report_.passes = 1;
    std::vector<std::int32_t> timesSent(chords.size(), 1);
    // The first chords show whether the target takes strokes this fast. One that drops many of
    // them (a program that reads the pointer when it gets round to a move, after the release)
    // gets the rest with each far end paced on the screen, rather than all of them again.
    const std::size_t sample = std::min(chords.size(), kSampleChords);
    bool paced = false;
    for (std::size_t c = 0; c < chords.size(); ++c) {
      if (!Send(chords[c], ChordSending::kWhole)) return;
      if (paced || !report_.readBack || c + 1 >= chords.size()) continue;
      std::vector<std::size_t> dropped;
      if (c + 1 == sample) {
        const std::vector<Chord> sent(chords.begin(), chords.begin() + sample);
        if (!ReadBack(sent, origin, dropped)) return;
        paced = dropped.size() * kDroppedShareToPace >= sample;
      } else if ((c + 1) % kCheckEvery == 0 && c + 1 >= 2 * kCheckEvery) {
        // A target may keep up at first and fall behind later. The batch before the last is
        // looked at: a target with a backlog of input shows it within kBacklogWait (and the
        // wait keeps the backlog short), one that drops strokes does not.
        const std::vector<Chord> batch(chords.begin() + (c + 1 - 2 * kCheckEvery),
                                       chords.begin() + (c + 1 - kCheckEvery));
        const std::int64_t start = screen_.NowMicroseconds();
        std::int64_t deadline = start + kBacklogWait;
        std::size_t fewestMissing = batch.size() + 1;
        for (;;) {
          if (!Going() || !ReadArea(readBack_.after)) return;
          dropped = IncompleteChords(batch, origin, readBack_, tolerance_);
          paced = dropped.size() * kDroppedShareToPace >= batch.size();
          const std::int64_t now = screen_.NowMicroseconds();
          if (dropped.size() < fewestMissing) {  // still showing: a backlog, wait on
            fewestMissing = dropped.size();
            deadline = now + kBacklogWait;
          }
          if (!paced || now >= deadline || now - start >= kSettleBound) break;
          desktop_.Poll(kSettleInterval);
        }
      }
      if (paced) driver_.SetPacing(&pacing_);
    }
    driver_.SetHandOverEachInput(true);
    if (!report_.readBack) return;

    // Presses are paced too: a program that reads the pointer's state late (mtpaint) draws a
    // move only once it has taken the press before it.
    driver_.SetPacing(&pacing_);
    std::vector<std::size_t> incomplete;
    bool trialSent = false;
    // The chords left out of the trial: nothing of them was shown, whatever lies near them now.
    std::vector<std::size_t> untried;
    for (;;) {
      bool anyChanged = false;
      if (!ReadBack(chords, origin, incomplete, &anyChanged)) return;
      if (!untried.empty()) {
        std::vector<std::size_t> merged;
        std::set_union(incomplete.begin(), incomplete.end(), untried.begin(), untried.end(),
                       std::back_inserter(merged));
        incomplete.swap(merged);
        untried.clear();
      }
      report_.incomplete = static_cast<std::int32_t>(incomplete.size());
      if (incomplete.empty() || report_.passes >= maxPasses_) return;
      // Not even the trial showed anything: the target draws elsewhere or not at all, and
      // sending every chord again, paced, would only cost minutes.
      if (!anyChanged && trialSent) return;
      ++report_.passes;
      if (!anyChanged) {
        // A smoothing widget shows nothing of strokes of two points, a blank target nothing at
        // all: a few chords pixel by pixel tell the one from the other. Sending whole has shown
        // nothing: every chord goes pixel by pixel from now on.
        for (std::size_t c : incomplete) timesSent[c] = std::max(timesSent[c], 2);
        if (incomplete.size() > kTrialChords) {
          untried.assign(incomplete.begin() + kTrialChords, incomplete.end());
          incomplete.resize(kTrialChords);
        }
        trialSent = true;
      }
      const std::int64_t pause = PauseBeforeStroke(report_.passes);
      std::int64_t lookedAt = screen_.NowMicroseconds();
      for (std::size_t k = 0; k < incomplete.size(); ++k) {
        // A target with a backlog of input goes on showing chords while the pass runs: every
        // kRelookInterval the chords still to send are looked at again, and those shown by
        // now are not sent.
        if (screen_.NowMicroseconds() - lookedAt >= kRelookInterval) {
          if (!StillIncomplete(chords, origin, incomplete, k)) return;
          lookedAt = screen_.NowMicroseconds();
          if (k == incomplete.size()) break;
        }
        const std::size_t c = incomplete[k];
        desktop_.Wait(pause);
        if (!Going()) return;
        ++report_.chordsSentAgain;
        if (!Send(chords[c], SendingFor(timesSent[c]++))) return;
      }
    }
  }

  // Keeps in incomplete[from...] only the chords that the area shows incomplete now.
  bool StillIncomplete(const std::vector<Chord>& chords, ScreenPoint origin,
                       std::vector<std::size_t>& incomplete, std::size_t from) {
    if (!Going() || !ReadArea(readBack_.after)) return false;
    std::vector<Chord> rest;
    for (std::size_t k = from; k < incomplete.size(); ++k) rest.push_back(chords[incomplete[k]]);
    std::vector<std::size_t> kept(incomplete.begin(), incomplete.begin() + from);
    for (std::size_t r : IncompleteChords(rest, origin, readBack_, tolerance_)) {
      kept.push_back(incomplete[from + r]);
    }
    incomplete.swap(kept);
    return true;
  }

  // Sends one chord as a stroke; false when the run was stopped.
  bool Send(const Chord& chord, ChordSending how) {
    const std::vector<PixelPoint> path = how == ChordSending::kWhole
                                             ? std::vector<PixelPoint>{chord.from, chord.to}
                                             : PixelByPixelPath(chord);
    if (path.empty()) return Going();  // not a chord: nothing to send
    const std::size_t count =
        how == ChordSending::kWhole && chord.from == chord.to ? 1 : path.size();
    driver_.OnStrokeBegin(path[0].x, path[0].y, ++strokes_);
    if (!Going()) return false;
    for (std::size_t i = 1; i < count; ++i) {
      if (driver_.OnPoint(path[i].x, path[i].y) != 1) return false;
    }
    driver_.OnStrokeEnd(path[count - 1].x, path[count - 1].y, static_cast<std::int32_t>(count));
    pointsSent_ += static_cast<std::int32_t>(count);
    return Going();
  }

  // Reads the area back until every chord of `chords` shows, or the area has stayed the same
  // for kSettleFrames reads a frame apart (a browser busy with a backlog of input may show
  // nothing new for a few frames and then go on), or kSettleBound has passed; `incomplete` gets
  // the chords still incomplete. False when the run was stopped or the area could not be read
  // (then no read-back).
  bool ReadBack(const std::vector<Chord>& chords, ScreenPoint origin,
                std::vector<std::size_t>& incomplete, bool* anyChanged = nullptr) {
    const std::int64_t start = screen_.NowMicroseconds();
    readBack_.ownWindows = screen_.OwnWindowAreas();
    std::vector<ColourValue> previous;
    int sameReads = 0;
    for (;;) {
      if (!Going() || !ReadArea(readBack_.after)) return false;
      const AreaChanges changes(readBack_);
      incomplete = IncompleteChordsIn(chords, origin, changes, tolerance_);
      if (anyChanged) *anyChanged = changes.AnyChanged();
      // The paced moves then know a pixel already inked when they see one.
      ColourValue ink = 0;
      if (changes.Ink(ink)) pacing_.KnowInk(ink);
      if (incomplete.empty()) return true;
      sameReads = readBack_.after == previous ? sameReads + 1 : 0;
      if (sameReads >= kSettleFrames || screen_.NowMicroseconds() - start >= kSettleBound) {
        return true;
      }
      previous = readBack_.after;
      desktop_.Poll(kSettleInterval);
    }
  }

  bool ReadArea(std::vector<ColourValue>& pixels) {
    if (screen_.Read(readBack_.area, pixels)) return true;
    report_.readBack = false;
    return false;
  }

  const std::int32_t tolerance_;
  const bool handOverEachInput_;
  const std::int32_t maxPasses_;
  MouseDriver& driver_;
  DrawingState& state_;
  Desktop& desktop_;
  Screen& screen_;
  ScreenPacing pacing_;
  ScreenPacing* const pacingBefore_;
  AreaReadBack readBack_;
  FastStrokesReport report_;
  std::int32_t strokes_ = 0;
  std::int32_t pointsSent_ = 0;
};

}  // namespace

bool DrawingArea(const PointList& points, ScreenPoint origin, std::int32_t tolerance,
                 ScreenRect& area) {
  if (points.empty()) return false;
  std::int64_t left = std::numeric_limits<std::int64_t>::max();
  std::int64_t top = left;
  std::int64_t right = std::numeric_limits<std::int64_t>::min();
  std::int64_t bottom = right;
  for (const PixelPoint& p : points) {
    left = std::min<std::int64_t>(left, p.x);
    top = std::min<std::int64_t>(top, p.y);
    right = std::max<std::int64_t>(right, p.x);
    bottom = std::max<std::int64_t>(bottom, p.y);
  }
  const std::int64_t grow = std::int64_t{std::clamp(tolerance, 0, 1)} + 1;
  left += origin.x - grow;
  top += origin.y - grow;
  right += origin.x + grow;
  bottom += origin.y + grow;
  const std::int64_t width = right - left + 1;
  const std::int64_t height = bottom - top + 1;
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  if (left < kLow || top < kLow || right > kHigh || bottom > kHigh || width > kMaxAreaPixels ||
      height > kMaxAreaPixels || width * height > kMaxAreaPixels) {
    return false;
  }
  area = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
          static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
  return true;
}

std::vector<std::size_t> IncompleteChords(const std::vector<Chord>& chords, ScreenPoint origin,
                                          const AreaReadBack& readBack, std::int32_t tolerance) {
  const ScreenRect& area = readBack.area;
  const std::size_t size =
      area.Empty() ? 0
                   : static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height);
  if (size == 0 || readBack.before.size() != size || readBack.after.size() != size) return {};
  return IncompleteChordsIn(chords, origin, AreaChanges(readBack), tolerance);
}

namespace {

std::vector<std::size_t> IncompleteChordsIn(const std::vector<Chord>& chords, ScreenPoint origin,
                                            const AreaChanges& changes, std::int32_t tolerance) {
  tolerance = std::clamp(tolerance, 0, 1);
  std::vector<std::size_t> incomplete;
  for (std::size_t c = 0; c < chords.size(); ++c) {
    for (const PixelPoint& p : ChordPixels(chords[c])) {
      if (!changes.Done(std::int64_t{origin.x} + p.x, std::int64_t{origin.y} + p.y, tolerance)) {
        incomplete.push_back(c);
        break;
      }
    }
  }
  return incomplete;
}

}  // namespace

std::int64_t PauseBeforeStroke(std::int32_t pass) {
  if (pass <= 1) return 0;
  std::int64_t pause = 1'000;
  for (std::int32_t p = 2; p < pass && pause < kLongestPause; ++p) pause *= 4;
  return std::min(pause, kLongestPause);
}

ChordSending SendingFor(std::int32_t timesSent) {
  return timesSent < 2 ? ChordSending::kWhole : ChordSending::kPixelByPixel;
}

std::vector<PixelPoint> PixelByPixelPath(const Chord& chord) {
  std::vector<PixelPoint> path = ChordPixels(chord);
  if (path.empty()) return path;
  path.push_back(path.size() >= 2 ? path[path.size() - 2] : path[0]);
  if (path.size() == 2) path.push_back(path[0]);  // a dot: three times its pixel
  return path;
}

FastStrokesReport RunFastStrokes(const PointList& points, const FastStrokesOptions& options,
                                 MouseDriver& driver, DrawingState& state, Desktop& desktop,
                                 Screen& screen) {
  return FastStrokesRun(options, driver, state, desktop, screen).Run(points);
}

}  // namespace quenlo
