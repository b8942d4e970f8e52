// Tooltips for the main window's settings, with the form's texts (SettingTipText in
// app/main_window_form.h).
#pragma once

#include <windows.h>

namespace quenlo {

class SettingTips {
 public:
  // Creates the tooltip window, owned by `window`, with a tip for each setting control among
  // its children (found by id). Goes away with its owner.
  void Create(HWND window);
  // The controls' font, so that the tips show the same glyphs; the tip width follows `dpi`.
  void SetFont(HFONT font, int dpi);
  HWND Handle() const { return tooltip_; }

 private:
  HWND tooltip_ = nullptr;
};

}  // namespace quenlo
