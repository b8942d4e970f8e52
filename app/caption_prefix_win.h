// CaptionPrefix: a text shown before a window's caption for as long as something lasts (a
// drawing run's progress, a long picture operation's), and the caption as it was afterwards.
//
// The first Show remembers the caption; later ones only change the text before it. Restore
// puts the remembered caption back (if the window still exists) and forgets it; a prefix
// still shown when the object goes away is restored then.
#pragma once

#include <windows.h>

#include <string>

namespace quenlo {

class CaptionPrefix {
 public:
  CaptionPrefix() = default;
  ~CaptionPrefix() { Restore(); }
  CaptionPrefix(const CaptionPrefix&) = delete;
  CaptionPrefix& operator=(const CaptionPrefix&) = delete;

  void Show(HWND window, const std::wstring& prefix);
  void Restore();
  bool Showing() const { return window_ != nullptr; }

 private:
  HWND window_ = nullptr;
  std::wstring caption_;
};

}  // namespace quenlo
