#include "app/setting_tips_win.h"

#include <commctrl.h>

#include "app/dpi_win.h"
#include "app/main_window_win.h"

namespace quenlo {
namespace {

constexpr int kTipWidth = 300;                // at 96 DPI; longer tips wrap
constexpr int kTipShownMilliseconds = 30000;  // long enough to read the longest tip

struct SettingTip {
  int id;
  const wchar_t* text;
};

const SettingTip kSettingTips[] = {
    {kConnectOffsetBox,
     L"连线偏移：画一笔时，下一个点与当前点横、竖都相距不超过这么多像素，就连在同一笔里。\r\n"
     L"单位：像素。常用 1～3，越大越容易把相隔的点连成一笔。\r\n"
     L"0 或负数：不连线，每个点单独点一下。"},
    {kOrderList,
     L"笔画顺序：「顺序」「倒序」按黑点的先后从头或从尾起笔；「近+顺」「近+倒」在上一笔终点附近"
     L"（就近偏移之内）找最近的点起笔，找不到时与「顺序」「倒序」相同。"},
    {kNearestOffsetBox,
     L"就近偏移：「近+顺」「近+倒」起笔时，在上一笔终点横、竖各多少像素之内找最近的点。\r\n"
     L"单位：像素。常用 10～100。\r\n"
     L"0 或负数：不找，与「顺序」「倒序」相同；很大时每次都找全图最近的点。"},
    {kDelayBox,
     L"延时：每画一个点后停顿多久。\r\n"
     L"单位：微秒（标签写作纳秒；1000 微秒 = 1 毫秒）。常用 1～1000，越大画得越慢、越稳，"
     L"目标程序跟不上时调大。\r\n"
     L"0 或负数：不停顿，尽快画。"},
    {kStraightLinesBox,
     L"直线优化：勾选时，直线上连续的点一次画过去，画得更快；不勾选时逐点移动。"},
    {kPreviewBox, L"显示预览：显示或隐藏预览窗口（在预览窗口按 Esc 也可隐藏）。"},
    {kRowsRadio, L"上下：载入图片时按行（从上到下）收集黑点，画的时候也大致从上往下。"},
    {kColumnsRadio, L"左右：载入图片时按列（从左到右）收集黑点，画的时候也大致从左往右。"},
    {kThresholdBox,
     L"黑白阈值：亮度（0～255）不高于此值的像素变黑，其余变白。\r\n"
     L"常用 100～200，越大黑点越多。改了以后按「黑白」，会用新值重新转换载入的原图。\r\n"
     L"255 或以上：全部变黑；负数：全部变白。"},
    {kBlackWhiteButton,
     L"黑白：把图片转换成黑白，并重新收集黑点。\r\n"
     L"改了「黑白阈值」或「消点强度」后按：用新值从载入的原图重新转换，之前的「反色」「细化」"
     L"不再保留，需要时请再按一次。\r\n"
     L"值没改时按：转换当前的图片，「反色」「细化」的结果保留。"},
    {kStrengthBox,
     L"消点强度：去掉周围 8 个邻点中黑点不多于此数的黑点，用来清除杂点。\r\n"
     L"单位：个（邻近的黑点）。常用 0～3；0 只去掉孤立的点。\r\n"
     L"负数：一个也不去掉；8 或以上：去掉所有黑点。"},
};

}  // namespace

void SettingTips::Create(HWND window) {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (!tooltip_) return;
  for (const SettingTip& tip : kSettingTips) {
    const HWND control = GetDlgItem(window, tip.id);
    if (!control) continue;
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(tip.text);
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
