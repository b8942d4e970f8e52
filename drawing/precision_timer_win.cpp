#include "drawing/precision_timer_win.h"

namespace quenlo {
namespace {

// QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_POSTMESSAGE | QS_TIMER | QS_PAINT |
// QS_SENDMESSAGE | QS_HOTKEY: every kind of message but raw input wakes the pause.
constexpr DWORD kWakeMask = 0xFF;

}  // namespace

PrecisionTimer::PrecisionTimer() : timer_(CreateWaitableTimerW(nullptr, FALSE, nullptr)) {}

PrecisionTimer::~PrecisionTimer() {
  if (timer_) CancelWaitableTimer(timer_.Get());
}

std::int64_t PrecisionTimer::DueTimeFor(std::int64_t microseconds) {
  // Negative: relative to now, in 100-nanosecond intervals; one microsecond is ten of them.
  return static_cast<std::int64_t>(static_cast<double>(microseconds) * -10.0);
}

void PrecisionTimer::Wait(std::int64_t microseconds, const std::function<bool()>& keepWaiting) {
  if (microseconds <= 0) {
    PumpPendingMessages();
    return;
  }
  LARGE_INTEGER dueTime;
  dueTime.QuadPart = DueTimeFor(microseconds);
  const HANDLE timer = timer_.Get();
  if (!SetWaitableTimer(timer, &dueTime, 0, nullptr, nullptr, FALSE)) {
    // A timer that was not armed would never fire: pump once, as a zero delay does.
    PumpPendingMessages();
    return;
  }
  for (;;) {
    const DWORD result = MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, kWakeMask);
    // Always pump, also when the timer has fired: with a short due time the timer is often
    // signalled before the wait starts, and the wait then reports the timer ahead of any
    // message. Without this pass a run at a small delay would never handle the hotkey's stop
    // press, repaint, or let its windows be read.
    const bool quitting = PumpPendingMessages();
    // A wait that fails now fails again at once: give up on the pause instead of spinning.
    if (result == WAIT_OBJECT_0 || result == WAIT_FAILED) return;
    if (quitting || (keepWaiting && !keepWaiting())) {
      // Left early: the timer must not fire into the next pause.
      CancelWaitableTimer(timer);
      return;
    }
  }
}

namespace {

HWND gKeyboardNavigationWindow = nullptr;

}  // namespace

void SetKeyboardNavigationWindow(HWND window) { gKeyboardNavigationWindow = window; }

void DispatchAsMainLoop(const MSG& message) {
  // Only keys: IsDialogMessage would also dispatch every other message of the window itself.
  if (gKeyboardNavigationWindow && message.message >= WM_KEYFIRST &&
      message.message <= WM_KEYLAST &&
      IsDialogMessageW(gKeyboardNavigationWindow, const_cast<MSG*>(&message))) {
    return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

bool PumpPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    if (message.message == WM_QUIT) return true;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    if (message.message == WM_QUIT) {
      // Taken out of turn (the queue changed between the two looks): put it back for the
      // main loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      return true;
    }
    DispatchAsMainLoop(message);
  }
  return false;
}

int RunMessageLoop() {
  MSG message;
  BOOL result;
  while ((result = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (result == -1) return 0;
    DispatchAsMainLoop(message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace quenlo
