// WindowsDesktop: the Desktop of a drawing run on Windows.
//
// The cursor and the left button are driven with SetCursorPos, GetCursorPos and mouse_event
// (screen positions are physical pixels: the program is per-monitor DPI aware), the uptime is
// GetTickCount, pauses go to the program's one PrecisionTimer, and the log is a multi-line edit
// box: ReplaceLog sets its whole text, AppendLog puts a piece at the end and scrolls to it.
// Texts arrive as UTF-8 and are shown as UTF-16.
//
// The log box is looked up through `logBox` at every write; when it returns no window (the main
// window has been closed during a run), log writes do nothing. The desktop does not own the
// timer; both must outlive the run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "drawing/desktop.h"
#include "drawing/precision_timer_win.h"

namespace quenlo {

class WindowsDesktop : public Desktop {
 public:
  WindowsDesktop(PrecisionTimer& timer, std::function<HWND()> logBox);

  ScreenPoint GetCursor() override;
  void SetCursor(std::int32_t x, std::int32_t y) override;
  void LeftButtonDown() override;
  void LeftButtonUp() override;
  std::uint32_t UptimeMilliseconds() override;
  void Wait(std::int64_t microseconds) override;
  void ReplaceLog(const std::string& text) override;
  void AppendLog(const std::string& piece) override;

  // Cursor moves made so far (a run's progress is the growth of this count).
  std::int64_t CursorMoves() const { return cursorMoves_; }

 private:
  HWND LogBox() const;

  PrecisionTimer& timer_;
  std::int64_t cursorMoves_ = 0;
  std::function<HWND()> logBox_;
};

// UTF-8 to UTF-16 (invalid sequences become U+FFFD), and back.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

// Appends `piece` at the end of an edit box's text and scrolls the box to it.
void AppendToEditBox(HWND editBox, const std::wstring& piece);

}  // namespace quenlo
