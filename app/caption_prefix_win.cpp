/*
 * Show saves a window's caption once, restoring any previously prefixed window first, then sets
 * prefix plus saved caption; Restore writes the saved caption back if the window still exists.
 */
#include "app/caption_prefix_win.h"

namespace quenlo {

void CaptionPrefix::Show(HWND window, const std::wstring& prefix) {
  if (!window) return;
  if (window_ != window) {
    Restore();
    const int length = GetWindowTextLengthW(window);
    caption_.assign(length > 0 ? length + 1 : 0, L'\0');
    // GetWindowTextW returns the count copied without the null, so the resize drops the spare
    // slot.
    if (length > 0) caption_.resize(GetWindowTextW(window, caption_.data(), length + 1));
    window_ = window;
  }
  SetWindowTextW(window, (prefix + caption_).c_str());
}

void CaptionPrefix::Restore() {
  if (!window_) return;
  if (IsWindow(window_)) SetWindowTextW(window_, caption_.c_str());
  window_ = nullptr;
  caption_.clear();
}

}  // namespace quenlo
