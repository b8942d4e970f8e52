// Thinning: reduces the black strokes of a picture to lines about one pixel wide.
//
// Works directly on the bytes of a 24-bit BMP. Each cycle runs a horizontal pass (rows 1 to
// H - 2 from the top, columns 1 to W - 3 from the left) and then a vertical pass (columns 1 to
// W - 2, rows 1 to H - 3). A pass examines a pixel (the horizontal pass: one that is not pure
// white; the vertical pass: one whose blue byte is 0) that has a white neighbour along the
// pass, and deletes it (makes it white) when kDeletionTable's entry for its neighbour index is
// 1; the next pixel along the pass is then not examined. Deletions are seen at once by every
// later test. Cycles repeat until one deletes nothing.
//
// ThinLines(picture, list, pumpEvents):
// - empties `list` first; a picture that a BitmapSurface cannot load gives empty PictureBytes
//   (and leaves `picture` as it was);
// - otherwise replaces `picture` by the surface's re-encoding of it; a re-encoding that is not
//   a 24-bit BMP whose pixel rows fit its bytes is returned unchanged with the list empty;
// - otherwise returns the thinned picture, and `list` holds its black pixels (all three bytes
//   0) in row order, each once.
// `pumpEvents`, when set, is called after every row of each horizontal pass and every column
// of each vertical pass (so a window can handle its pending messages during a long thinning):
// max(H - 2, 0) + max(W - 2, 0) calls per cycle.
//
// ThinLinesReference is the plain sweep that visits every pixel in every pass; it is the test
// oracle. ThinLines visits only the pixels that a pass can delete, kept up to date as pixels
// are deleted, and gives the identical picture, list and calls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "imaging/picture.h"

namespace quenlo {

// Lets the window system handle pending events; an empty function does nothing.
using PumpEvents = std::function<void()>;

// The neighbour index of a pixel is the sum of the weights of its white neighbours.
constexpr int kWeightUpperLeft = 1;
constexpr int kWeightAbove = 2;
constexpr int kWeightUpperRight = 4;
constexpr int kWeightLeft = 8;
constexpr int kWeightRight = 16;
constexpr int kWeightLowerLeft = 32;
constexpr int kWeightBelow = 64;
constexpr int kWeightLowerRight = 128;

// 1 where a pixel with that neighbour index is deleted, 0 where it stays.
extern const std::array<std::uint8_t, 256> kDeletionTable;

PictureBytes ThinLines(PictureBytes& picture, PointList& list,
                       const PumpEvents& pumpEvents = PumpEvents());
PictureBytes ThinLinesReference(PictureBytes& picture, PointList& list,
                                const PumpEvents& pumpEvents = PumpEvents());

}  // namespace quenlo
