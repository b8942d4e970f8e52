#include "app/setting_tips_win.h"

#include <commctrl.h>

#include "app/dpi_win.h"
#include "app/main_window_form.h"
#include "drawing/desktop_win.h"

namespace quenlo {
namespace {

constexpr int kTipWidth = 300;                // at 96 DPI; longer tips wrap
constexpr int kTipShownMilliseconds = 30000;  // long enough to read the longest tip

}  // namespace

void SettingTips::Create(HWND window) {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (!tooltip_) return;
  for (std::size_t i = 0; i < kFormControlCount; ++i) {
    const FormControl& form = kFormControls[i];
    const char* tip = SettingTipText(form.id);
    const HWND control = tip ? GetDlgItem(window, form.id) : nullptr;
    if (!control) continue;
    std::wstring text = WideFromUtf8(tip);  // the tooltip keeps a copy
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, kTipShownMilliseconds);
}

void SettingTips::SetFont(HFONT font, int dpi) {
  if (!tooltip_) return;
  SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, ScaleForDpi(kTipWidth, dpi));
}

}  // namespace quenlo
