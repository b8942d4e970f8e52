// ChordCover: a point list covered with straight chords, each to be drawn as a stroke of its own
// (fast_strokes.h). A chord runs along one of the four directions every program draws alike,
// pixel for pixel: 0°, 45°, 90° and 135°. A press at one end, one move to the other and a
// release draw it whole in a single motion event, which no target merges with another.
//
// CoverWithChords(points) covers the distinct points of `points` (duplicates count once) with
// chords whose pixels all lie in the list, longest first: the maximal runs of the four
// directions are taken by the number of uncovered points they still cover, each trimmed to the
// part from its first to its last uncovered point (pixels inside that part which an earlier
// chord covered are drawn again), and points left over become dots (from == to). The chords are
// then ordered to keep the pen's travel short: from picture point (0, 0), where the cursor stands
// at a run's begin, always the nearest end of a remaining chord next, the chord turned round when
// that end is its `to`. Same input, same chords. An empty list gives no chords. Memory: about 60
// bytes a point; std::bad_alloc passes through.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/picture.h"

namespace quenlo {

struct Chord {
  PixelPoint from;
  PixelPoint to;  // == from for a dot
};

std::vector<Chord> CoverWithChords(const PointList& points);

// True when from -> to is a dot or runs along one of the four directions.
bool IsChord(const Chord& chord);
// The chord's pixels from `from` to `to`, both included; empty when !IsChord(chord). The count
// is max(|dx|, |dy|) + 1: a chord of CoverWithChords is no longer than its point list.
std::vector<PixelPoint> ChordPixels(const Chord& chord);

}  // namespace quenlo
