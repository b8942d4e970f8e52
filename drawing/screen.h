// Screen: what the programs on the screen show, read back, so that a drawing run can wait until
// a target has painted an input (screen_pacing.h) and can find and mend strokes that a target
// dropped (fast_strokes.h). Each platform gives a thin probe: XGetImage on X11, the screen's
// device context on Windows.
//
// Colours are ColourValue (0x00BBGGRR). The clock is monotonic, in microseconds, with no
// particular start: only differences mean anything.
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/desktop.h"
#include "imaging/picture.h"

namespace quenlo {

struct ScreenRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool Contains(ScreenPoint p) const {
    return p.x >= x && p.y >= y && std::int64_t{p.x} - x < width && std::int64_t{p.y} - y < height;
  }
  bool Empty() const { return width <= 0 || height <= 0; }
};

class Screen {
 public:
  virtual ~Screen() = default;
  // Reads the area's pixels row by row from its top-left into `pixels` (resized to
  // width * height). False, with `pixels` unspecified, when the area is empty, not wholly on the
  // screen, or cannot be read.
  virtual bool Read(const ScreenRect& area, std::vector<ColourValue>& pixels) = 0;
  // One pixel; false when it cannot be read.
  virtual bool ReadPixel(ScreenPoint at, ColourValue& colour) {
    std::vector<ColourValue> pixels;
    if (!Read(ScreenRect{at.x, at.y, 1, 1}, pixels)) return false;
    colour = pixels[0];
    return true;
  }
  // The areas that the program's own windows cover now. What they cover is not the target's
  // drawing and is left out of every comparison.
  virtual std::vector<ScreenRect> OwnWindowAreas() = 0;
  virtual std::int64_t NowMicroseconds() = 0;
};

}  // namespace quenlo
