// Desktop: the few platform services a drawing run needs, so that the drawing callbacks are
// portable and tested with a fake. The Windows layer implements it with SetCursorPos,
// GetCursorPos, mouse_event, GetTickCount, the delay timer and the main window's log box.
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
  virtual std::uint32_t UptimeMilliseconds() = 0;
  // Pauses for `microseconds` while letting the program's other events run (<= 0: no pause,
  // pending events only).
  virtual void Wait(std::int64_t microseconds) = 0;
  virtual void ReplaceLog(const std::string& text) = 0;
  virtual void AppendLog(const std::string& piece) = 0;
};

}  // namespace quenlo
