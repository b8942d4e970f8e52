// PrecisionTimer: the pause after each point of a drawing run, and the program's message pump.
//
// Wait(delay) pauses for `delay` microseconds on one waitable timer (relative due time
// delay * -10 in 100-nanosecond units) while dispatching the thread's window messages exactly as
// the main message loop does, so that the hotkey's second press, button clicks and repaints are
// handled during the pause. Every Wait dispatches the pending messages at least once, also when
// the timer has already fired by the time the wait begins. A delay of 0 or below pumps pending
// messages once and returns. A failed pause (no timer, SetWaitableTimer or
// MsgWaitForMultipleObjects failing) pumps once and returns instead of waiting forever.
//
// A pause can be left before its time: it ends right after the pump in which `keepWaiting`
// (when given) answered false, such as a drawing run's stop or the main window's closing
// handled inside the pause, and as soon as WM_QUIT is in the queue (the program is ending).
// A pause may last 2^31 microseconds, over half an hour; nothing a user does may wait for that.
// Wait is not
// re-entrant: a handler that runs inside the pause must not call Wait on the same timer (the
// drawing run's guard keeps a second run from starting inside a pause).
//
// The pump never removes WM_QUIT: it stops when the queue is empty or WM_QUIT is at its head,
// leaving the quit message for RunMessageLoop.
//
// The program has one PrecisionTimer, owned by the application's global state from start-up to
// shutdown; its destructor cancels and closes the waitable timer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "base/win/handles.h"

namespace quenlo {

class PrecisionTimer {
 public:
  PrecisionTimer();
  // Takes ownership of `timer` (tests hand in a broken one).
  explicit PrecisionTimer(HANDLE timer) : timer_(timer) {}
  ~PrecisionTimer();
  PrecisionTimer(const PrecisionTimer&) = delete;
  PrecisionTimer& operator=(const PrecisionTimer&) = delete;

  void Wait(std::int64_t microseconds, const std::function<bool()>& keepWaiting = nullptr);

  // The relative due time handed to SetWaitableTimer for a positive delay.
  static std::int64_t DueTimeFor(std::int64_t microseconds);

 private:
  KernelHandle timer_;
};

// Takes one message and dispatches it the way the main loop does (translate, then dispatch);
// keys for the keyboard navigation window go through its dialog keys first.
void DispatchAsMainLoop(const MSG& message);

// The window whose controls Tab, Shift+Tab and the arrow keys move between, as in a dialog
// (IsDialogMessage); null for none. Every loop that dispatches as the main loop does, the
// pauses of a drawing run included, honours it.
void SetKeyboardNavigationWindow(HWND window);

// Dispatches every pending message until the queue is empty or WM_QUIT is at its head; true
// when WM_QUIT is there.
bool PumpPendingMessages();

// The main message loop: runs until WM_QUIT and returns its exit code.
int RunMessageLoop();

}  // namespace quenlo
