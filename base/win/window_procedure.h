// The one window procedure of every window class the program registers: it hands each
// message to the C++ object that owns the window.
//
//   windowClass.lpfnWndProc = &WindowProcedure<PreviewWindow>;
//   CreateWindowExW(..., this);   // the owner, as the creation parameter
//
// The owner provides
//   LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// and gets every message from WM_NCCREATE up to and including WM_NCDESTROY, always with the
// window's own handle, which it also passes on to DefWindowProcW. Messages that arrive before
// WM_NCCREATE or after the owner is detached go to DefWindowProcW.
//
// The policy, the same for every window:
// - The owner is kept in the window's user data from WM_NCCREATE on.
// - No exception leaves the procedure into the system: a handler that throws (out of memory
//   while copying a picture, say) has its message dropped with a result of 0, which for
//   WM_NCCREATE also makes the creation fail.
// - After WM_NCDESTROY the user data is cleared, whatever the handler did, so that a late
//   message cannot reach an owner that may be gone.
#pragma once

#include <windows.h>

namespace quenlo {

template <typename Owner>
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!owner) return DefWindowProcW(window, message, wParam, lParam);
  LRESULT result = 0;
  try {
    result = owner->HandleMessage(window, message, wParam, lParam);
  } catch (...) {
    result = 0;
  }
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return result;
}

// Stops the window's messages from reaching its owner, for an owner that is about to go
// while its window still exists (they then go to DefWindowProcW).
inline void DetachWindowOwner(HWND window) { SetWindowLongPtrW(window, GWLP_USERDATA, 0); }

}  // namespace quenlo
