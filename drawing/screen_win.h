// WindowsScreen: the Screen of a drawing run on Windows (screen.h). Pixels are read from the
// screen's device context (GetPixel for one, BitBlt into a 32-bit DIB section for an area), in
// physical pixels like the cursor; an area reaches only as far as the virtual screen. The own
// windows are the visible top-level windows of the calling thread, the one that runs the window
// and the drawing. The clock is QueryPerformanceCounter's.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "base/win/handles.h"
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
  // The screen's device context, taken once: a pixel is read after nearly every input of a
  // paced run, and taking the context for each read costs as much as the read.
  WindowDc screen_;
};

}  // namespace quenlo
