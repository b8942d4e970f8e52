// The drawing-size dialog, opened from the preview window's menu: the picture's own size, fit
// within W x H pixels keeping its shape, or a percentage.
//
// ChooseDrawingSize shows it modal to `owner` (disabled meanwhile, always-on-top like the
// program's windows), with `size` (the size in force) chosen and its numbers in the boxes, in
// `font` (the main window's control font, which has the Chinese glyphs; null: the system's).
// OK with numbers out of range beeps and keeps the dialog open; OK with a size hands it to
// `apply`, which puts it in force and says so, or says why not (a picture too large at that
// size) and returns false: the dialog then stays open and shows the size in force again.
// Enter is OK, Esc and closing are Cancel. Returns true with `size` set when a size was put
// in force, false (nothing changed) otherwise.
#pragma once

#include <windows.h>

#include <functional>

#include "imaging/drawing_size.h"

namespace quenlo {

// Caption and control identifiers, also used by the end-to-end tests.
constexpr wchar_t kDrawingSizeDialogCaption[] = L"绘画尺寸";
enum DrawingSizeDialogControl : int {
  kOwnSizeRadio = 1001,
  kFitRadio = 1002,
  kScaleRadio = 1003,
  kFitWidthBox = 1011,
  kFitHeightBox = 1012,
  kScalePercentBox = 1013,
};

bool ChooseDrawingSize(HWND owner, HFONT font, DrawingSize& size,
                       const std::function<bool(const DrawingSize&)>& apply);

}  // namespace quenlo
