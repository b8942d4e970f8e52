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
//
// HandOver paces the run to the program that takes its input (see desktop_win.cpp for why it
// cannot let two moves merge); with `pacing` false it does nothing, for comparison.
// LetInputThroughOwnWindows makes every visible top-level window of this thread layered and
// transparent to the mouse, also those that appear during the run (looked for after each
// pause), and afterwards takes back only the two bits it added, so that a change a window made
// to its extended style during the run stays.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/desktop.h"
#include "drawing/precision_timer_win.h"
#include "drawing/repaint_fallback.h"

namespace quenlo {

class WindowsDesktop : public Desktop {
 public:
  WindowsDesktop(PrecisionTimer& timer, std::function<HWND()> logBox, bool pacing = true);

  ScreenPoint GetCursor() override;
  void SetCursor(std::int32_t x, std::int32_t y) override;
  void LeftButtonDown() override;
  void LeftButtonUp() override;
  void HandOver() override;
  void LetInputThroughOwnWindows(bool through) override;
  std::uint32_t UptimeMilliseconds() override;
  void Wait(std::int64_t microseconds) override;
  void Poll(std::int64_t microseconds) override;
  void ReplaceLog(const std::string& text) override;
  void AppendLog(const std::string& piece) override;

  // A pause ends early once `keepPausing` answers false (a run's stop or the main window's
  // closing, handled inside the pause); see PrecisionTimer::Wait.
  void SetPauseCondition(std::function<bool()> keepPausing) {
    keepPausing_ = std::move(keepPausing);
  }

  // Cursor moves made so far (a run's progress is the growth of this count).
  std::int64_t CursorMoves() const { return cursorMoves_; }
  // The pauses from a mark on (a run's progress in time): how many began, and the uptimes in
  // milliseconds when the first and the last of them began.
  void MarkPauses() { pausesBegun_ = 0; }
  std::int64_t PausesBegun() const { return pausesBegun_; }
  std::uint32_t FirstPauseBeganAt() const { return firstPauseBeganAt_; }
  std::uint32_t LastPauseBeganAt() const { return lastPauseBeganAt_; }

 private:
  HWND LogBox() const;
  // Lets input through the visible windows of this thread not yet in ownWindowStyles_.
  void CoverOwnWindows();
  HWND InputTarget();

  PrecisionTimer& timer_;
  std::int64_t cursorMoves_ = 0;
  std::int64_t pausesBegun_ = 0;
  std::uint32_t firstPauseBeganAt_ = 0;
  std::uint32_t lastPauseBeganAt_ = 0;
  std::function<bool()> keepPausing_;
  std::function<HWND()> logBox_;
  bool pacing_;
  bool buttonDown_ = false;
  DWORD pressedThread_ = 0;          // the thread that took the press, while the button is down
  RepaintFallback repaintFallback_;  // targets paced by round trips alone, for now
  // While input goes through the own windows: each covered window with its style before.
  std::vector<std::pair<HWND, LONG_PTR>> ownWindowStyles_;
  bool inputThrough_ = false;
  DWORD coveredAt_ = 0;  // uptime of the last look for new windows
};

// The window that takes mouse input at screen position `at` when no window holds the capture:
// the deepest visible window there, passing over top-level windows that let input through
// (WS_EX_LAYERED | WS_EX_TRANSPARENT). nullptr over the bare desktop.
HWND InputWindowAt(POINT at);

// UTF-8 to UTF-16 (invalid sequences become U+FFFD), and back.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

// Appends `piece` at the end of an edit box's text and scrolls the box to it.
void AppendToEditBox(HWND editBox, const std::wstring& piece);

}  // namespace quenlo
