// Every control's text fits inside its control with the program's own font, at 100 %, 125 %
// and 150 % scaling. The main window is made as the program makes it and scaled as a move to a
// monitor of that DPI scales it (WM_DPICHANGED); each text is measured with the font that its
// control was given, against the room that kind of control leaves for its text.
#include <windows.h>
// after <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dpi_win.h"
#include "app/main_window_win.h"

namespace quenlo {
namespace {

std::wstring TextOf(HWND control) {
  std::wstring text(GetWindowTextLengthW(control) + 1, L'\0');
  text.resize(GetWindowTextW(control, text.data(), static_cast<int>(text.size())));
  return text;
}

// The room for the text: the control's client area less what the control draws around it
// (button borders, the box of a check box or radio button, the frame line beside a group's
// caption), at `dpi`.
RECT TextRoom(HWND control, int dpi) {
  RECT room;
  GetClientRect(control, &room);
  wchar_t kind[32] = {};
  GetClassNameW(control, kind, 32);
  if (lstrcmpiW(kind, L"Button") != 0) return room;
  const auto style = static_cast<LONG>(GetWindowLongW(control, GWL_STYLE)) & BS_TYPEMASK;
  const int edge = ScaleForDpi(4, dpi);
  switch (style) {
    case BS_GROUPBOX:
      InflateRect(&room, -ScaleForDpi(8, dpi), 0);
      break;
    case BS_AUTOCHECKBOX:
    case BS_AUTORADIOBUTTON:
      room.left += ScaleForDpi(13 + 5, dpi);  // the box and the gap after it
      break;
    default:
      InflateRect(&room, -edge, -edge);
      break;
  }
  return room;
}

struct Measured {
  int width;
  int height;
};

Measured Measure(HWND control, const std::wstring& text, const RECT& room) {
  const HDC dc = GetDC(control);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT used = {0, 0, room.right - room.left, 0};
  UINT format = DT_CALCRECT | DT_NOPREFIX;
  if (GetWindowLongW(control, GWL_STYLE) & BS_MULTILINE)
    format |= DT_WORDBREAK;
  else
    format |= DT_SINGLELINE;
  DrawTextW(dc, text.c_str(), -1, &used, format);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return {used.right - used.left, used.bottom - used.top};
}

BOOL CALLBACK NoteChild(HWND child, LPARAM children) {
  reinterpret_cast<std::vector<HWND>*>(children)->push_back(child);
  return TRUE;
}

TEST(CaptionsFit, EveryTextFitsItsControlAtEachScaling) {
  AppState state;
  MainWindow window(state);
  ASSERT_TRUE(window.Create(GetModuleHandleW(nullptr), SW_SHOWNOACTIVATE));
  std::vector<HWND> children;
  EnumChildWindows(window.Handle(), NoteChild, reinterpret_cast<LPARAM>(&children));
  for (int dpi : {96, 120, 144}) {
    RECT outer;
    GetWindowRect(window.Handle(), &outer);
    SendMessageW(window.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&outer));
    int measured = 0;
    for (HWND control : children) {
      const std::wstring text = TextOf(control);
      wchar_t kind[32] = {};
      GetClassNameW(control, kind, 32);
      if (text.empty() || lstrcmpiW(kind, L"Edit") == 0) continue;  // numbers in wide boxes
      const RECT room = TextRoom(control, dpi);
      const Measured size = Measure(control, text, room);
      ++measured;
      EXPECT_LE(size.width, room.right - room.left)
          << "dpi " << dpi << ", control " << GetDlgCtrlID(control) << ": text " << size.width
          << " x " << size.height << " in room " << room.right - room.left << " x "
          << room.bottom - room.top;
      EXPECT_LE(size.height, room.bottom - room.top)
          << "dpi " << dpi << ", control " << GetDlgCtrlID(control) << ": text " << size.width
          << " x " << size.height << " in room " << room.right - room.left << " x "
          << room.bottom - room.top;
    }
    EXPECT_GE(measured, 15) << "dpi " << dpi;  // every button, box, label and group
  }
}

}  // namespace
}  // namespace quenlo
