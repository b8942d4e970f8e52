/*
 * Window-system-free arithmetic for sizing, fitting and placing the preview. Zooming adds a fixed
 * step per wheel notch, held to the 32-bit range; PictureRectangle computes the centred
 * shrink-to-fit that SizeWithin reuses for outer sizes; StartWithin slides a span back into an
 * area. PreviewPlaceBeside combines these: it fits the wanted size to the work area, tries the
 * main window's four sides, then the roomiest side shrunk, then the spot covering least.
 */
#include "preview/preview_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quenlo {
namespace {

// Clamping before the cast keeps a value such as 3e9 from overflowing the conversion; it becomes
// 2147483647.
std::int32_t TruncateToInt32(double value) {
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::trunc(std::clamp(value, kLowest, kHighest)));
}

}  // namespace

// 240 gives 2, 250 gives 2, -60 gives 0.
std::int32_t WheelNotches(std::int32_t wheelDelta) {
  // C++ integer division truncates toward zero, as the notch count must.
  return wheelDelta / kWheelDeltaPerNotch;
}

std::int32_t ZoomedSide(std::int32_t side, std::int32_t steps) {
  // Formed in double so steps times 20 cannot overflow; side 300 with steps -2 gives 260.
  const double change = static_cast<double>(steps) * kZoomPixelsPerStep;
  return TruncateToInt32(static_cast<double>(side) + change);
}

OuterSize ZoomedSize(OuterSize size, std::int32_t steps) {
  return {ZoomedSide(size.width, steps), ZoomedSide(size.height, steps)};
}

PictureRect PictureRectangle(PreviewViewMode mode, std::int32_t clientWidth,
                             std::int32_t clientHeight, std::int32_t pictureWidth,
                             std::int32_t pictureHeight) {
  // Checked first, so the divisions below never see a zero picture side; negative client sides
  // count as 0.
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  clientWidth = std::max(clientWidth, 0);
  clientHeight = std::max(clientHeight, 0);
  switch (mode) {
    case PreviewViewMode::kTopLeft:
      return {0, 0, pictureWidth, pictureHeight};
    case PreviewViewMode::kStretched:
      return {0, 0, clientWidth, clientHeight};
    case PreviewViewMode::kCentred:
      break;
  }
  std::int64_t width = pictureWidth;
  std::int64_t height = pictureHeight;
  // Only a picture that does not fit is shrunk; a smaller one keeps its own size.
  if (width > clientWidth || height > clientHeight) {
    // Shrink by the tighter of the two ratios, compared exactly in 64-bit integers:
    // clientWidth / pictureWidth < clientHeight / pictureHeight.
    const bool widthBinds =
        std::int64_t{clientWidth} * pictureHeight < std::int64_t{clientHeight} * pictureWidth;
    // Client 400x300, picture 800x400: 160000 < 240000, so width binds, giving 400x200 at left 0,
    // top 50.
    if (widthBinds) {
      width = clientWidth;
      height = std::int64_t{pictureHeight} * clientWidth / pictureWidth;
    } else {
      height = clientHeight;
      width = std::int64_t{pictureWidth} * clientHeight / pictureHeight;
    }
  }
  // An odd leftover goes to the right or bottom: one spare pixel gives an offset of 0.
  const auto left = static_cast<std::int32_t>((clientWidth - width) / 2);
  const auto top = static_cast<std::int32_t>((clientHeight - height) / 2);
  return {left, top, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

OuterSize SizeWithin(OuterSize wanted, OuterSize available) {
  if (wanted.width <= 0 || wanted.height <= 0 || available.width <= 0 || available.height <= 0) {
    return wanted;
  }
  const PictureRect fitted = PictureRectangle(PreviewViewMode::kCentred, available.width,
                                              available.height, wanted.width, wanted.height);
  // At least 1 per side: 1000x1 fitted into 100x100 gives a height of 100/1000, truncated to 0,
  // raised to 1.
  return {std::max(fitted.width, 1), std::max(fitted.height, 1)};
}

std::int32_t StartWithin(std::int32_t start, std::int32_t length, std::int32_t areaStart,
                         std::int32_t areaLength) {
  // Sums in 64 bits so an area near the int32 end cannot overflow. Start 900, length 200, area 0
  // of 1000: moved to 800; length 1200: moved to -200, then raised to 0.
  const std::int64_t areaEnd = std::int64_t{areaStart} + areaLength;
  std::int64_t moved = start;
  if (moved + length > areaEnd) moved = areaEnd - length;
  if (moved < areaStart) moved = areaStart;
  return static_cast<std::int32_t>(moved);
}

namespace {

std::int64_t Overlap(std::int64_t start, std::int64_t length, std::int64_t otherStart,
                     std::int64_t otherLength) {
  return std::max<std::int64_t>(
      0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

std::int64_t CoveredArea(const WindowRect& a, const WindowRect& b) {
  return Overlap(a.left, a.width, b.left, b.width) * Overlap(a.top, a.height, b.top, b.height);
}

// One side of the main window: the free part of the work area there.
struct Side {
  // Its width or height is 0 or less when the main window reaches or passes the work area's edge
  // on that side.
  WindowRect room;
  bool horizontal;  // right or left: the preview is level with the main window's top
  bool before;      // left or above: the preview ends where the main window starts
};

// The preview of `size` on `side`: against the main window, moved along it into the room.
WindowRect PlaceOnSide(const Side& side, const WindowRect& main, OuterSize size) {
  WindowRect place{0, 0, size.width, size.height};
  if (side.horizontal) {
    // Butted against the main window's outer edge, then slid along it to stay within the room.
    place.left = side.before ? main.left - size.width : main.left + main.width;
    place.top = StartWithin(main.top, size.height, side.room.top, side.room.height);
  } else {
    place.top = side.before ? main.top - size.height : main.top + main.height;
    place.left = StartWithin(main.left, size.width, side.room.left, side.room.width);
  }
  return place;
}

}  // namespace

WindowRect PreviewPlaceBeside(WindowRect main, OuterSize wanted, WindowRect work) {
  if (wanted.width <= 0 || wanted.height <= 0 || work.width <= 0 || work.height <= 0) {
    return {main.left + main.width, main.top, wanted.width, wanted.height};
  }
  const std::int32_t workRight = work.left + work.width;
  const std::int32_t workBottom = work.top + work.height;
  const std::int32_t mainRight = main.left + main.width;
  const std::int32_t mainBottom = main.top + main.height;
  // Right, left, below, above.
  const Side sides[] = {
      {{mainRight, work.top, workRight - mainRight, work.height}, true, false},
      {{work.left, work.top, main.left - work.left, work.height}, true, true},
      {{work.left, mainBottom, work.width, workBottom - mainBottom}, false, false},
      {{work.left, work.top, work.width, main.top - work.top}, false, true},
  };
  // Shrunk to the work area first, so every later placement, the last fallback too, uses a size
  // that fits the monitor.
  const OuterSize size = SizeWithin(wanted, {work.width, work.height});
  for (int i = 0; i < 4; ++i) {
    // Sides are tried right, left, below, above; the first with room for the whole preview wins.
    if (sides[i].room.width >= size.width && sides[i].room.height >= size.height) {
      return PlaceOnSide(sides[i], main, size);
    }
  }
  int roomiest = -1;
  OuterSize shrunk;
  for (int i = 0; i < 4; ++i) {
    const WindowRect& room = sides[i].room;
    // A strip with no room is skipped; equal areas keep the earlier side because the comparison is
    // strict.
    if (room.width <= 0 || room.height <= 0) continue;
    const OuterSize fitted = SizeWithin(size, {room.width, room.height});
    if (roomiest < 0 ||
        std::int64_t{fitted.width} * fitted.height > std::int64_t{shrunk.width} * shrunk.height) {
      roomiest = i;
      shrunk = fitted;
    }
  }
  // With every strip empty roomiest stays -1; a fit under 120 pixels on its shorter side is given
  // up as too small.
  if (roomiest >= 0 && std::min(shrunk.width, shrunk.height) >= kMinimumPreviewSideBeside) {
    return PlaceOnSide(sides[roomiest], main, shrunk);
  }
  // No room beside it: where the preview covers least, at its edges or the main window's.
  const std::int32_t lefts[] = {mainRight, main.left - size.width, work.left,
                                workRight - size.width};
  // Five tops by four lefts give 20 candidates, each pulled into the work area before its cover of
  // the main window is measured; the first with the least cover is kept.
  const std::int32_t tops[] = {main.top, mainBottom, main.top - size.height, work.top,
                               workBottom - size.height};
  WindowRect best;
  std::int64_t leastCovered = -1;
  for (const std::int32_t top : tops) {
    for (const std::int32_t left : lefts) {
      const WindowRect place{StartWithin(left, size.width, work.left, work.width),
                             StartWithin(top, size.height, work.top, work.height), size.width,
                             size.height};
      const std::int64_t covered = CoveredArea(place, main);
      if (leastCovered < 0 || covered < leastCovered) {
        leastCovered = covered;
        best = place;
      }
    }
  }
  return best;
}

}  // namespace quenlo
