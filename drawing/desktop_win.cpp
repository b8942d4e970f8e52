#include "drawing/desktop_win.h"

#include <utility>

namespace quenlo {

namespace {

// Pacing a run to the program that takes its input.
//
// The window system keeps mouse input in the queue of the thread that owns the window taking
// it, and a move that arrives while the previous move is still unread there replaces it (under
// Wine even while the thread is in the middle of taking it: the thread then sees the older
// position and the newer one is lost). A paint program draws a line from each move it reads to
// the next, so a replaced move becomes a chord across the curve and its points are missing.
// Hence, after each move, press and release, the run waits until the target thread has taken
// that input from its queue before it sends the next one.
//
// The proof is a repaint. A thread takes the messages of its queue in a fixed order: messages
// sent to it first, then posted messages, then input, and WM_PAINT only when none of these is
// left. So, once the input is queued and the thread has come back to its queue (one round trip,
// below), the run marks one pixel of the target window as needing a repaint (no erase): once
// that pixel is valid again, the window has painted, which it does only after it took every
// input queued before, ours included. The round trip comes first because a repaint that the
// thread took from its queue just before our input arrived may validate the window just after
// we marked it. A paint program repaints after each move anyway; the extra pixel costs it
// nothing visible.
//
// Between looks at the window's update region the run does not spin: it sends the window a
// harmless message (WM_NULL, which every window procedure answers doing nothing) and waits
// for the answer. A sent message is answered only when the thread next asks its queue for a
// message, so each answer means that the thread has moved on by at least one step. Round trips
// alone prove less: the thread answers all messages sent to it before it takes queued input,
// so two round trips can both be answered in one look while our move still waits behind
// them, and a loaded machine then merges the next move with it now and then.
//
// A window that takes no repaint (the cursor is outside its client area, or it did not repaint
// within the bound several times in a row: RepaintFallback, which asks it again after a short
// interval) is paced by two round trips instead, the best that messages alone can do. The
// program's own windows are not waited for (a message sent to them would be handled at once,
// proving nothing), and a thread that does not answer within kHandOverLimit (hung, or busy for
// a long time) is given up on, so a run never stalls on it.
constexpr UINT kHandOverLimit = 100;  // milliseconds, for all round trips of one input

bool LetsInputThrough(HWND window) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  return (style & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT);
}

constexpr LONG_PTR kInputThrough = WS_EX_LAYERED | WS_EX_TRANSPARENT;
// How often a run looks for windows of its own that appeared since the last look.
constexpr DWORD kCoverIntervalMs = 10;

// EnumThreadWindows callback: collects the visible windows.
BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM list) {
  if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// The client pixel of `window` under the cursor, or false when the cursor is outside its client
// area.
bool PixelUnderCursor(HWND window, RECT& pixel) {
  POINT cursor = {};
  RECT client = {};
  if (!GetCursorPos(&cursor) || !ScreenToClient(window, &cursor) ||
      !GetClientRect(window, &client) || !PtInRect(&client, cursor)) {
    return false;
  }
  pixel = {cursor.x, cursor.y, cursor.x + 1, cursor.y + 1};
  return true;
}

// Sends WM_NULL to `target` and waits for the answer, within what is left of kHandOverLimit
// since `start`; false when the thread did not answer in time (hung, too slow, or gone).
bool RoundTrip(HWND target, DWORD start) {
  const DWORD spent = GetTickCount() - start;
  if (spent >= kHandOverLimit) return false;
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                             kHandOverLimit - spent, &answer) != 0;
}

}  // namespace

HWND InputWindowAt(POINT at) {
  // Usually the window there is the one; it is looked for afresh only behind a window that lets
  // input through, in the order in which the window system routes input.
  const HWND there = WindowFromPoint(at);
  if (!there || !LetsInputThrough(GetAncestor(there, GA_ROOT))) return there;
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) {
    RECT bounds;
    if (!IsWindowVisible(top) || !GetWindowRect(top, &bounds) || !PtInRect(&bounds, at)) continue;
    if (LetsInputThrough(top)) continue;
    HWND window = top;
    for (;;) {  // down to the deepest child there
      POINT client = at;
      ScreenToClient(window, &client);
      const HWND child =
          ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
      if (!child || child == window) break;
      window = child;
    }
    return window;
  }
  return nullptr;
}

WindowsDesktop::WindowsDesktop(PrecisionTimer& timer, std::function<HWND()> logBox, bool pacing)
    : timer_(timer), logBox_(std::move(logBox)), pacing_(pacing) {}

HWND WindowsDesktop::InputTarget() {
  // From a press to the hand-over of its release, input goes to the window that holds the
  // capture, if any: the thread that took the press is the one that set it.
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (pressedThread_ != 0 && GetGUIThreadInfo(pressedThread_, &info) && info.hwndCapture) {
    return info.hwndCapture;
  }
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(0, &info) && info.hwndCapture) return info.hwndCapture;
  POINT cursor = {};
  GetCursorPos(&cursor);
  return InputWindowAt(cursor);
}

void WindowsDesktop::HandOver() {
  if (!pacing_) return;
  const HWND target = InputTarget();
  const DWORD thread = target ? GetWindowThreadProcessId(target, nullptr) : 0;
  if (buttonDown_ && pressedThread_ == 0) pressedThread_ = thread;
  if (!buttonDown_) pressedThread_ = 0;
  if (thread == 0 || thread == GetCurrentThreadId()) return;
  const DWORD start = GetTickCount();
  // One round trip: answered at the thread's next look at its queue, so a repaint that was
  // already under way when the input came (taken from the queue before it, validating the
  // window after it) is over.
  if (!RoundTrip(target, start)) return;
  RECT pixel;
  const auto targetId = reinterpret_cast<std::uintptr_t>(target);
  if (!repaintFallback_.AskRepaint(targetId, GetTickCount()) || !PixelUnderCursor(target, pixel) ||
      !RedrawWindow(target, &pixel, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN)) {
    RoundTrip(target, start);
    return;
  }
  while (GetUpdateRect(target, nullptr, FALSE)) {
    if (!RoundTrip(target, start)) {
      // Not repainted within the bound: a window that does so again and again does not repaint
      // when asked (or cannot), and is paced by round trips alone for a while.
      repaintFallback_.NotRepainted(targetId, GetTickCount());
      return;
    }
  }
  repaintFallback_.Repainted(targetId);
}

void WindowsDesktop::LetInputThroughOwnWindows(bool through) {
  if (!through) {
    inputThrough_ = false;
    for (const auto& [window, style] : ownWindowStyles_) {
      if (!IsWindow(window)) continue;
      // Only the bits added here go: whatever else changed during the run stays.
      const LONG_PTR added = kInputThrough & ~style;
      SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) & ~added);
      // Leaving the layered state needs a full repaint of the window and its children.
      RedrawWindow(window, nullptr, nullptr,
                   RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    ownWindowStyles_.clear();
    return;
  }
  if (inputThrough_) return;
  inputThrough_ = true;
  CoverOwnWindows();
}

void WindowsDesktop::CoverOwnWindows() {
  coveredAt_ = GetTickCount();
  std::vector<HWND> visible;
  EnumThreadWindows(GetCurrentThreadId(), CollectVisibleWindow, reinterpret_cast<LPARAM>(&visible));
  for (const HWND window : visible) {
    bool covered = false;
    for (const auto& entry : ownWindowStyles_) covered = covered || entry.first == window;
    if (covered) continue;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    ownWindowStyles_.emplace_back(window, style);
    SetWindowLongPtrW(window, GWL_EXSTYLE, style | kInputThrough);
    // A window that just became layered shows nothing until it is given its opacity.
    if (!(style & WS_EX_LAYERED)) SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
  }
}

ScreenPoint WindowsDesktop::GetCursor() {
  POINT position = {};
  GetCursorPos(&position);
  return ScreenPoint{position.x, position.y};
}

void WindowsDesktop::SetCursor(std::int32_t x, std::int32_t y) {
  ++cursorMoves_;
  SetCursorPos(x, y);
}

void WindowsDesktop::LeftButtonDown() {
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  buttonDown_ = true;
  pressedThread_ = 0;  // found by the press's hand-over
}

void WindowsDesktop::LeftButtonUp() {
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  buttonDown_ = false;  // pressedThread_ still names the release's target for its hand-over
}

std::uint32_t WindowsDesktop::UptimeMilliseconds() { return GetTickCount(); }

void WindowsDesktop::Wait(std::int64_t microseconds) {
  lastPauseBeganAt_ = GetTickCount();
  if (pausesBegun_++ == 0) firstPauseBeganAt_ = lastPauseBeganAt_;
  Poll(microseconds);
}

void WindowsDesktop::Poll(std::int64_t microseconds) {
  timer_.Wait(microseconds, keepPausing_);
  // A window shown by an event handled inside the pause (a message box, the preview) must
  // not take the run's input either.
  if (inputThrough_ && GetTickCount() - coveredAt_ >= kCoverIntervalMs) CoverOwnWindows();
}

HWND WindowsDesktop::LogBox() const {
  const HWND box = logBox_ ? logBox_() : nullptr;
  return box && IsWindow(box) ? box : nullptr;
}

void WindowsDesktop::ReplaceLog(const std::string& text) {
  if (const HWND box = LogBox()) SetWindowTextW(box, WideFromUtf8(text).c_str());
}

void WindowsDesktop::AppendLog(const std::string& piece) {
  if (const HWND box = LogBox()) AppendToEditBox(box, WideFromUtf8(piece));
}

std::wstring WideFromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(size > 0 ? size : 0, L'\0');
  if (size > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  }
  return wide;
}

std::string Utf8FromWide(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(size > 0 ? size : 0, '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
  }
  return utf8;
}

void AppendToEditBox(HWND editBox, const std::wstring& piece) {
  const int end = GetWindowTextLengthW(editBox);
  SendMessageW(editBox, EM_SETSEL, end, end);
  SendMessageW(editBox, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
  SendMessageW(editBox, EM_SCROLLCARET, 0, 0);
}

}  // namespace quenlo
