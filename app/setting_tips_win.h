// Tooltips for the main window's settings: for each, what it does, its unit, the range that
// makes sense and what a value outside that range does (such values are still accepted, as
// typed). The delay label keeps its text "延时(纳秒)"; its tooltip says the unit is microseconds.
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
