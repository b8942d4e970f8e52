// The main window's controls: the table of the form's controls (kind, caption, place at
// 96 DPI, Tab order), CreateControls that makes them from it, and ApplyLayout that places them
// and sets their font at the window's DPI, at creation and when the window moves to a monitor
// of another DPI. The window's event handling is in main_window_win.cpp.
#include "app/main_window_win.h"
// <windows.h>, included above, comes before the common controls and the themes.
#include <commctrl.h>
#include <uxtheme.h>

#include <iterator>

#include "app/dpi_win.h"
#include "app/number_box_win.h"
#include "app/settings.h"
#include "drawing/precision_timer_win.h"
#include "imaging/canvas.h"

// The decorative picture of 图片框1 (app/resources/illustration.jpg).
extern const unsigned char kIllustrationJpeg[];
extern const std::size_t kIllustrationJpeg_size;

namespace quenlo {
namespace {

// Texts whose glyphs the control font must have.
constexpr wchar_t kFontSample[] = L"该图有黑点絵を広げる画像を読み込むプロセスの設定";

enum class Kind {
  kLogBox,
  kNumberBox,
  kButton,
  kDisabledButton,
  kGroup,
  kLabel,
  kOrderList,
  kCheckBox,
  kRadioButton,
  kIllustration,
  kCanvas,
};

// One control of the form: where it sits inside its parent (a group box or the window
// itself), at 96 DPI.
struct ControlLayout {
  int id;
  Kind kind;
  const wchar_t* text;
  int parent;  // 0: the window; else a group box's id
  int left, top, width, height;
  int maxLength = 0;    // number boxes: 0 = no limit
  bool ticked = false;  // check boxes and radio buttons
  bool firstOfGroup = false;
};

// At 96 DPI. The two columns of buttons and group boxes are wide enough for their Japanese
// captions with a CJK font at any scaling (the form's 64- and 80-pixel widths cut them off),
// their controls centred in them; the decorative picture gives up the room.
// In creation order, which is also the order of Tab: reading order, the first group's column
// (with "显示预览" below it) before the second's. The group boxes come after the controls they
// frame so that they are painted beneath them.
const ControlLayout kLayout[] = {
    {kLogBox, Kind::kLogBox, L"", 0, 0, 0, 192, 312},
    {kOpenPaintButton, Kind::kButton, L"絵を広げる", 0, 198, 8, 96, 32},
    {kLoadButton, Kind::kButton, L"画像を読み込む", 0, 300, 8, 120, 32},
    {kHotkeyLabel, Kind::kLabel, L"连线偏移", kProcessGroup, 19, 24, 56, 16},
    {kConnectOffsetBox, Kind::kNumberBox, L"1", kProcessGroup, 24, 43, 48, 16, 2},
    {kOrderList, Kind::kOrderList, L"", kProcessGroup, 21, 70, 56, 20},
    {kNearestLabel, Kind::kLabel, L"就近偏移", kProcessGroup, 16, 98, 64, 16},
    {kNearestOffsetBox, Kind::kNumberBox, L"40", kProcessGroup, 18, 117, 59, 16,
     kLongNumberBoxLength},
    {kDelayLabel, Kind::kLabel, L"延时(纳秒)", kProcessGroup, 17, 146, 72, 16},
    {kDelayBox, Kind::kNumberBox, L"1", kProcessGroup, 16, 166, 59, 16, kLongNumberBoxLength},
    {kStraightLinesBox, Kind::kCheckBox, L"直线优化", kProcessGroup, 14, 189, 76, 24, 0, true},
    {kPreviewBox, Kind::kCheckBox, L"显示预览", 0, 211, 280, 80, 24},
    {kRowsRadio, Kind::kRadioButton, L"上下", kRoadmapGroup, 33, 24, 56, 24, 0, false, true},
    {kColumnsRadio, Kind::kRadioButton, L"左右", kRoadmapGroup, 33, 48, 59, 24, 0, true},
    {kThresholdLabel, Kind::kLabel, L"黑白阈值", kRoadmapGroup, 32, 79, 56, 16},
    {kThresholdBox, Kind::kNumberBox, L"150", kRoadmapGroup, 37, 98, 48, 16, 3},
    {kStrengthLabel, Kind::kLabel, L"消点强度", kRoadmapGroup, 31, 119, 56, 16},
    {kStrengthBox, Kind::kNumberBox, L"0", kRoadmapGroup, 36, 138, 48, 16, 3},
    {kBlackWhiteButton, Kind::kButton, L"黑白", kRoadmapGroup, 30, 157, 60, 30},
    {kInvertButton, Kind::kButton, L"反色", kRoadmapGroup, 30, 192, 60, 30},
    {kThinButton, Kind::kButton, L"细化", kRoadmapGroup, 30, 227, 60, 30},
    {kProcessGroup, Kind::kGroup, L"プロセスの設定", 0, 198, 49, 96, 221},
    {kRoadmapGroup, Kind::kGroup, L"ロードマップの設定", 0, 300, 48, 120, 264},
    {kRandomPointsButton, Kind::kDisabledButton, L"随机点", 0, 204, 324, 64, 24},
    {kIllustration, Kind::kIllustration, L"", 0, 424, 2, 147, 304},
    {kCanvasBox, Kind::kCanvas, L"", 0, 680, 144, 288, 288},
};

// The order list's items, each at the position of its StrokeOrder value.
constexpr const wchar_t* kOrderItems[] = {L"顺序", L"倒序", L"近+顺", L"近+倒"};
static_assert(std::size(kOrderItems) == static_cast<std::size_t>(StrokeOrder::kNearestLast) + 1);
constexpr StrokeOrder kInitialOrder = StrokeOrder::kNearestFirst;

const ControlLayout* FindLayout(int id) {
  for (const ControlLayout& layout : kLayout) {
    if (layout.id == id) return &layout;
  }
  return nullptr;
}

// The control's place in the window's client area at 96 DPI.
RECT PlaceInWindow(const ControlLayout& layout) {
  int left = layout.left, top = layout.top;
  if (const ControlLayout* group = layout.parent ? FindLayout(layout.parent) : nullptr) {
    left += group->left;
    top += group->top;
  }
  return RECT{left, top, left + layout.width, top + layout.height};
}

DecodedPicture DecodeIllustration() {
  DecodedPicture picture;
  DecodePicture(kIllustrationJpeg, kIllustrationJpeg_size, picture);
  return picture;
}

}  // namespace

void MainWindow::CreateControls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  dpi_ = WindowDpi(window_);
  for (const ControlLayout& layout : kLayout) {
    const auto menuId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id));
    const wchar_t* windowClass = WC_BUTTONW;
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD extendedStyle = 0;
    switch (layout.kind) {
      case Kind::kLogBox:
        windowClass = WC_EDITW;
        style |= ES_MULTILINE | ES_READONLY | ES_LEFT | ES_AUTOVSCROLL | WS_VSCROLL;
        extendedStyle = WS_EX_CLIENTEDGE;
        break;
      case Kind::kNumberBox:
        windowClass = WC_EDITW;
        style |= ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP;
        extendedStyle = WS_EX_CLIENTEDGE;
        break;
      case Kind::kButton:
        style |= BS_PUSHBUTTON | WS_TABSTOP;
        break;
      case Kind::kDisabledButton:
        style |= BS_PUSHBUTTON | WS_DISABLED;
        break;
      case Kind::kGroup:
        style |= BS_GROUPBOX;
        break;
      case Kind::kLabel:
        windowClass = WC_STATICW;
        style |= SS_LEFT;
        break;
      case Kind::kOrderList:
        windowClass = WC_COMBOBOXW;
        style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
        break;
      case Kind::kCheckBox:
        style |= BS_AUTOCHECKBOX | WS_TABSTOP;
        break;
      case Kind::kRadioButton:
        style |= BS_AUTORADIOBUTTON | (layout.firstOfGroup ? WS_GROUP | WS_TABSTOP : 0);
        break;
      case Kind::kIllustration:
      case Kind::kCanvas: {
        PictureBox& box = layout.kind == Kind::kCanvas ? canvasBox_ : illustrationBox_;
        box.Create(window_, layout.id, RECT{0, 0, 0, 0});
        continue;
      }
    }
    // Every stop of Tab starts a group of its own, so that the arrow keys stay within the two
    // radio buttons; Tab follows this table's order.
    if (style & WS_TABSTOP) style |= WS_GROUP;
    const HWND control = CreateWindowExW(extendedStyle, windowClass, layout.text, style, 0, 0, 0, 0,
                                         window_, menuId, instance, nullptr);
    if (!control) continue;
    if (layout.kind == Kind::kNumberBox) MakeNumberBox(control, layout.maxLength);
    if (layout.kind == Kind::kCheckBox || layout.kind == Kind::kRadioButton) {
      SendMessageW(control, BM_SETCHECK, layout.ticked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    if (layout.kind == Kind::kLogBox) {
      SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // a long drawing log must not be cut
    }
    if (layout.kind == Kind::kGroup) {
      // A themed group box draws its caption in the theme's dark text colour whatever the
      // window answers to WM_CTLCOLORSTATIC: unreadable on the skin's dark background. The
      // classic one takes the colour given there, the skin's text colour or the default.
      SetWindowTheme(control, L" ", L" ");
    }
    if (layout.kind == Kind::kOrderList) {
      for (const wchar_t* item : kOrderItems) {
        SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      }
      SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(kInitialOrder), 0);
    }
  }
  illustration_ = DecodeIllustration();
  illustrationBox_.Show(illustration_);
  canvasBox_.Show(canvas_.Picture());
  settingTips_.Create(window_);
  ApplyLayout(dpi_);
  SetKeyboardNavigationWindow(window_);
}

void MainWindow::ApplyLayout(int dpi) {
  dpi_ = dpi;
  FontHandle font = CreateControlFont(dpi, kFontSample);
  for (const ControlLayout& layout : kLayout) {
    const HWND control = Control(layout.id);
    if (!control) continue;
    const RECT place = PlaceInWindow(layout);
    int width = ScaleForDpi(layout.width, dpi);
    int height = ScaleForDpi(layout.height, dpi);
    if (layout.kind == Kind::kCanvas) {
      // The canvas's size is its picture's size in pixels, at any scaling.
      width = canvas_.Width();
      height = canvas_.Height();
    }
    if (layout.kind == Kind::kOrderList) {
      // A drop-down list's window height includes its open list; the closed box keeps the
      // form's height.
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
      SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height - 6);
      height += ScaleForDpi(120, dpi);
    }
    SetWindowPos(control, nullptr, ScaleForDpi(place.left, dpi), ScaleForDpi(place.top, dpi), width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
  }
  settingTips_.SetFont(font.Get(), dpi);
  // The controls now use the new font; the old one can go.
  font_ = std::move(font);
}

}  // namespace quenlo
