// Desktop: the few platform services a drawing run needs, so that the drawing callbacks are
// portable and tested with a fake. The Windows layer implements it with SetCursorPos,
// GetCursorPos, mouse_event, GetTickCount, the delay timer, the main window's log box, message
// round trips to the window that takes the input, and the program's own top-level windows.
//
// Texts are UTF-8. No call reports failure.
#pragma once

#include <cstdint>
#include <string>

namespace quenlo {

struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual ScreenPoint GetCursor() = 0;
  virtual void SetCursor(std::int32_t x, std::int32_t y) = 0;
  virtual void LeftButtonDown() = 0;
  virtual void LeftButtonUp() = 0;
  // Waits, within a short bound, until the program that takes the input just sent (the window
  // under the cursor, or the one holding the mouse capture) has read it, so that the next input
  // cannot be merged with it. Called after every cursor move, press and release of a run; the
  // program's own windows and windows that do not answer are not waited for beyond the bound.
  virtual void HandOver() = 0;
  // true: the program's own windows let presses and moves through to the windows beneath, so
  // that no stroke clicks them, moves them or opens their menus; false: as before.
  virtual void LetInputThroughOwnWindows(bool through) = 0;
  virtual std::uint32_t UptimeMilliseconds() = 0;
  // Pauses for `microseconds` while letting the program's other events run (<= 0: no pause,
  // pending events only).
  virtual void Wait(std::int64_t microseconds) = 0;
  // A short wait inside one input's hand-over or pacing (a poll of the screen, a settling
  // read), as Wait but not one of the run's pauses: a desktop that counts the pauses for the
  // run's progress leaves these out.
  virtual void Poll(std::int64_t microseconds) { Wait(microseconds); }
  virtual void ReplaceLog(const std::string& text) = 0;
  virtual void AppendLog(const std::string& piece) = 0;
};

}  // namespace quenlo
