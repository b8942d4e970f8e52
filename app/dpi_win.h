// Screen scaling for the program's windows. The program is per-monitor DPI aware (its
// manifest), so cursor positions are physical pixels and the windows scale themselves: layout
// numbers are written for 96 DPI and multiplied by the window's DPI at creation.
#pragma once

#include <windows.h>

#include "base/win/handles.h"

namespace quenlo {

// The DPI of the monitor that shows `window` (GetDpiForWindow where the system has it), else
// the screen's LOGPIXELSX; 96 when neither answers.
int WindowDpi(HWND window);

// The DPI for a window about to be created at `point`'s monitor (the screen's DPI when the
// system cannot tell per monitor).
int DpiAtPoint(POINT point);

// value * dpi / 96, rounded to the nearest pixel.
int ScaleForDpi(int value, int dpi);

// The font for every control: the window system's default GUI font at `dpi`, or, when that
// font has no glyphs for `sample` (Chinese and Japanese captions), the first installed font
// that has them. Null when no font could be made.
FontHandle CreateControlFont(int dpi, const wchar_t* sample);

}  // namespace quenlo
