// FastStrokes: draws a point list as straight chords (chord_cover.h), each a stroke of its own,
// then reads the drawing area back and sends again what the target dropped.
//
// Why chords: a target that merges mouse moves to one per frame (browsers, GTK and Qt programs)
// still takes a press or a release at once, after the move it holds back. A stroke of a press,
// one move and a release is therefore never merged with another and needs no wait, and a
// straight line at 0°, 45°, 90° or 135° comes out pixel for pixel alike in every program. Some
// targets drop strokes under such a fast stream, hence the read-back and the repair.
//
// RunFastStrokes reports through `driver` as a planned run does (draw_callbacks.h):
// OnRunEvent(0, 0, 0), which sets state.drawOrigin from the cursor and state.isDrawing; per
// stroke OnStrokeBegin(from, n), OnPoint(to) for a chord longer than a pixel, OnStrokeEnd(to,
// count); and OnRunEvent(1, strokes, points) exactly once, on every path. Stroke numbers and the
// totals count every stroke sent, repairs included; a stroke cut short by a stop gets no end and
// its points are not counted.
//   1. Before the first chord the drawing area (the points' bounding box at the origin, grown by
//      tolerance + 1 pixels) is read as "before".
//   2. The first pass sends every chord as a stroke, without pacing on the screen, handed over
//      as FastStrokesOptions::handOverEachInput says (MouseDriver::SetHandOverEachInput). After the
//      first kSampleChords the area is read back (as in 3): when at least one chord in
//      kDroppedShareToPace of them is incomplete, the rest of the pass paces each chord's press and
//      move on the screen (the target reads moves late, and sending again costs more). The same
//      look goes to every batch of kCheckEvery chords a batch after it was sent; a target with
//      a backlog of input (a browser) is waited for before the next batch, as long as it shows
//      more of the batch within each kBacklogWait (at most kSettleBound).
//   3. After each pass the area is read again until every chord shows, or it has stayed the
//      same over kSettleFrames reads a frame apart, or kSettleBound has passed; the chords that
//      IncompleteChords names are sent again, with their presses and moves paced on the screen and
//      each after a pause of PauseBeforeStroke(pass) (less those shown meanwhile, looked at every
//      kRelookInterval), until none is left or maxPasses passes have run. A chord whose second
//      sending did not complete it is sent the other way from then on (SendingFor,
//      PixelByPixelPath). When a read-back shows no pixel of the area changed at all (own
//      windows left out), the next pass is a trial: only the first kTrialChords incomplete
//      chords, pixel by pixel (a smoothing widget shows nothing of strokes of two points).
//      When the trial shows nothing either, the run ends there, every chord that could be seen
//      incomplete, instead of sending them all again paced, pass after pass.
// When the area cannot be read (not wholly on the screen, more than kMaxAreaPixels, or the read
// fails), the first pass is all that is done: readBack false. A stop (state.isDrawing cleared
// during a Desktop::Wait, in the driver's pause, a pacing wait or one of ours) ends the run at
// once. The driver's pacing is replaced for the run (none in the first pass, the run's own
// ScreenPacing in the repairs) and given back at its end. Running out of memory ends the run as
// a stop does. The driver, state, desktop and screen must outlive the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "drawing/chord_cover.h"
#include "drawing/desktop.h"
#include "drawing/mouse_driver.h"
#include "drawing/screen.h"
#include "drawing/screen_pacing.h"
#include "imaging/picture.h"

namespace quenlo {

struct FastStrokesOptions {
  std::int32_t tolerance = 0;  // 0 or 1 pixel (others are held to that range)
  std::int32_t maxPasses = 8;  // the first pass included; at least 1
  // The first pass hands over every stroke's inputs (false: every kStrokesPerHandOver-th
  // release only). Where a hand-over costs a message round trip and a repaint (Windows), the
  // sparse one keeps the pass fast; where it is one round trip to the X server, every input is
  // handed over, since a program that reads the pointer late (mtpaint) drops most chords of a
  // burst sent without them.
  bool handOverEachInput = true;
};

struct FastStrokesReport {
  std::int32_t chords = 0;           // chords covering the points
  std::int32_t passes = 0;           // passes run, the first included
  std::int32_t chordsSentAgain = 0;  // sendings in the repair passes
  std::int32_t incomplete = 0;       // chords still incomplete at the last read-back
  bool readBack = false;             // the drawing area could be read before and after
  PacingFigures pacing;              // of the inputs paced on the screen
};

FastStrokesReport RunFastStrokes(const PointList& points, const FastStrokesOptions& options,
                                 MouseDriver& driver, DrawingState& state, Desktop& desktop,
                                 Screen& screen);

// The chords of the first look at how the target takes them, and the share of them dropped
// (one in this many) from which the rest of the first pass is paced.
constexpr std::size_t kSampleChords = 32;
constexpr std::size_t kDroppedShareToPace = 4;
// The longest wait for a paced move of fast strokes: a move that a target has not shown by
// then is found by the read-back and sent again, so a stall of the target costs little.
constexpr std::int64_t kRepairPacingBound = 40'000;
// After that, every kCheckEvery chords the batch sent before the last one is looked at with the
// same rule, waiting for it to show while it shows more within each kBacklogWait.
constexpr std::size_t kCheckEvery = 64;
constexpr std::int64_t kBacklogWait = 300'000;

// The longest read-back after a pass, the time between its reads, and the reads alike after
// which the target counts as done: a browser with a backlog of input may show nothing new for a
// few frames and then go on.
constexpr std::int64_t kSettleBound = 2'000'000;  // microseconds
constexpr std::int64_t kSettleInterval = 17'000;  // about a frame at 60 Hz
constexpr int kSettleFrames = 12;
// How often a repair pass looks at the chords it has still to send: a target that was behind
// may have shown some of them by then.
constexpr std::int64_t kRelookInterval = 100'000;
// The chords sent in the trial pass after a pass that changed no pixel at all.
constexpr std::size_t kTrialChords = 4;
// The largest drawing area that is read back (a 4K screen).
constexpr std::int64_t kMaxAreaPixels = 3840 * 2160;

// The drawing area on the screen: the bounding box of `points` placed at `origin`, grown by
// tolerance + 1 pixels on every side. False for an empty list or an area beyond 32-bit
// coordinates or larger than kMaxAreaPixels.
bool DrawingArea(const PointList& points, ScreenPoint origin, std::int32_t tolerance,
                 ScreenRect& area);

// The drawing area as read before the first chord and now, and the program's own windows.
struct AreaReadBack {
  ScreenRect area;
  std::vector<ColourValue> before;  // row by row, area.width * area.height
  std::vector<ColourValue> after;
  std::vector<ScreenRect> ownWindows;
};

// The numbers of the chords (drawn at `origin`) that the target has not completed. A pixel has
// changed when its colour differs from "before" and no own window covers it; the ink is the
// colour most changed pixels took. A chord is incomplete when one of its pixels is unchanged
// (tolerance 1: no pixel within one pixel of it changed), leaving out pixels under an own
// window and pixels whose "before" colour already was the ink. Pixels outside the area are left
// out. When `before` or `after` does not hold the area's pixels nothing can be told: no chord.
std::vector<std::size_t> IncompleteChords(const std::vector<Chord>& chords, ScreenPoint origin,
                                          const AreaReadBack& readBack, std::int32_t tolerance);

// The pause before each stroke of pass `pass` (the first is 1), in microseconds: none in the
// first, then 1 ms, growing fourfold at each pass up to kLongestPause. A target that drops
// strokes under a fast stream gets more time the more often it dropped them.
constexpr std::int64_t kLongestPause = 64'000;
std::int64_t PauseBeforeStroke(std::int32_t pass);

// How a chord is sent: as press, move to the far end, release; or pixel by pixel.
enum class ChordSending { kWhole, kPixelByPixel };
// A chord that was sent `timesSent` times and is still incomplete: whole for its first two
// sendings, pixel by pixel after that (the second sending showed that sending it again the same
// way does not help).
ChordSending SendingFor(std::int32_t timesSent);

// The points of a chord sent pixel by pixel: every pixel from `from` to `to`, then back to the
// pixel before `to`. A target that draws a stroke's last segment only when the next point comes
// (a smoothing widget) then draws the segment to `to`, while an exact target only inks chord
// pixels again. A dot is its pixel three times (press, a move of 0, another move of 0): such a
// target draws a segment only from the third point of a stroke on, and one of length 0 is the
// dot.
std::vector<PixelPoint> PixelByPixelPath(const Chord& chord);

}  // namespace quenlo
