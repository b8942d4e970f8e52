// WindowsScreen: the Screen of a drawing run on Windows (screen.h). Pixels are read from the
// screen's device context (GetPixel for one, BitBlt into a 32-bit DIB section for an area), in
// physical pixels like the cursor; an area reaches only as far as the virtual screen. The own
// windows are the visible top-level windows of the calling thread, the one that runs the window
// and the drawing. The clock is QueryPerformanceCounter's.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "drawing/screen.h"

namespace quenlo {

class WindowsScreen : public Screen {
 public:
  WindowsScreen();
  bool Read(const ScreenRect& area, std::vector<ColourValue>& pixels) override;
  bool ReadPixel(ScreenPoint at, ColourValue& colour) override;
  std::vector<ScreenRect> OwnWindowAreas() override;
  std::int64_t NowMicroseconds() override;

 private:
  LARGE_INTEGER frequency_{};
};

}  // namespace quenlo
