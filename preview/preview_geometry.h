// The preview window's sizing and fitting arithmetic, free of any window system.
//
// WheelNotches turns a mouse wheel delta into whole notches (120 units each, truncated toward
// zero, so a high-resolution wheel's partial step gives 0). ZoomedSize grows or shrinks an
// outer size by 20 pixels per step; the sum is formed in double precision and truncated
// toward zero, and results beyond the 32-bit range are held at its ends instead of
// overflowing. No lower bound is applied: the window system decides what a negative or tiny
// size becomes.
// PictureRectangle places a picture of the given size in a client area for one of the three
// view modes; the caller draws the picture into that rectangle and clips to the client area.
#pragma once

#include <cstdint>

namespace quenlo {

enum class PreviewViewMode {
  kTopLeft,    // own size at the top-left corner; what does not fit is cut off
  kCentred,    // own size, centred; shrunk (aspect kept) when it does not fit
  kStretched,  // stretched over the whole client area
};

struct OuterSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const OuterSize& a, const OuterSize& b) {
    return a.width == b.width && a.height == b.height;
  }
};

struct PictureRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const PictureRect& a, const PictureRect& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
  }
};

constexpr std::int32_t kWheelDeltaPerNotch = 120;
constexpr std::int32_t kZoomPixelsPerStep = 20;

std::int32_t WheelNotches(std::int32_t wheelDelta);

// One side of ZoomPreview: `side` + steps x 20, truncated toward zero.
std::int32_t ZoomedSide(std::int32_t side, std::int32_t steps);
OuterSize ZoomedSize(OuterSize size, std::int32_t steps);

// Where the picture goes in a client area of clientWidth x clientHeight. Empty pictures
// (a side of 0 or less) give an empty rectangle.
PictureRect PictureRectangle(PreviewViewMode mode, std::int32_t clientWidth,
                             std::int32_t clientHeight, std::int32_t pictureWidth,
                             std::int32_t pictureHeight);

// The outer size for a preview that should take the canvas's size `wanted` on a monitor whose
// work area is `available`: `wanted` when it fits (or when either size is empty), otherwise
// shrunk until it fits with its aspect ratio kept, as the centred view shrinks a picture.
OuterSize SizeWithin(OuterSize wanted, OuterSize available);

// Where a window side of `length` starting at `start` goes so that it lies inside the area
// from `areaStart` of `areaLength`: where it is when it fits; otherwise moved back in, and a
// window longer than the area starts at `areaStart`.
std::int32_t StartWithin(std::int32_t start, std::int32_t length, std::int32_t areaStart,
                         std::int32_t areaLength);

// A window's outer rectangle on the screen, or a monitor's work area.
struct WindowRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const WindowRect& a, const WindowRect& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
  }
};

// A preview smaller than this on its shorter side is no use beside the main window.
constexpr std::int32_t kMinimumPreviewSideBeside = 120;

// Where the preview opens, and its outer size, when it wants the size `wanted` (the canvas's)
// beside the main window's outer rectangle `main` on the work area `work`:
// - on the first side where all of it fits without covering the main window: right of it
//   (level with its top), left, below (level with its left edge), above; moved along that
//   side to stay inside the work area;
// - else on the side with the most room, shrunk with its shape kept to fit there, as long as
//   that leaves at least kMinimumPreviewSideBeside pixels on its shorter side;
// - else at `wanted` within the work area (SizeWithin), where it covers least of the main
//   window (among the places at the work area's edges and along the main window's sides).
// An empty `wanted` or work area gives `wanted` at the main window's right edge.
WindowRect PreviewPlaceBeside(WindowRect main, OuterSize wanted, WindowRect work);

}  // namespace quenlo
