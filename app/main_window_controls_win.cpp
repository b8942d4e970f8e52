// The main window's controls: CreateControls makes them from the form's table
// (app/main_window_form.h: kind, caption, place at 96 DPI, Tab order), and ApplyLayout places them
// and sets their font at the window's DPI, at creation and when the window moves to a monitor
// of another DPI; ReadControls and ShowControlValues carry the settings between the controls
// and the model. The window's event handling is in main_window_win.cpp.
#include "app/main_window_win.h"
// <windows.h>, included above, comes before the common controls and the themes.
#include <commctrl.h>
#include <uxtheme.h>

#include <iterator>

#include "app/dpi_win.h"
#include "app/main_window_form.h"
#include "app/number_box_win.h"
#include "drawing/precision_timer_win.h"
#include "imaging/canvas.h"

// The decorative picture of 图片框1 (app/resources/illustration.jpg).
extern const unsigned char kIllustrationJpeg[];
extern const std::size_t kIllustrationJpeg_size;

namespace quenlo {
namespace {

// Texts whose glyphs the control font must have.
constexpr wchar_t kFontSample[] = L"该图有黑点絵を広げる画像を読み込むプロセスの設定";

static_assert(std::size(kFormOrderItems) ==
              static_cast<std::size_t>(StrokeOrder::kNearestLast) + 1);

DecodedPicture DecodeIllustration() {
  DecodedPicture picture;
  DecodePicture(kIllustrationJpeg, kIllustrationJpeg_size, picture);
  return picture;
}

}  // namespace

void MainWindow::CreateControls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  dpi_ = WindowDpi(window_);
  for (std::size_t i = 0; i < kFormControlCount; ++i) {
    const FormControl& layout = kFormControls[i];
    const auto menuId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id));
    const wchar_t* windowClass = WC_BUTTONW;
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD extendedStyle = 0;
    switch (layout.kind) {
      case FormControlKind::kLogBox:
        windowClass = WC_EDITW;
        style |= ES_MULTILINE | ES_READONLY | ES_LEFT | ES_AUTOVSCROLL | WS_VSCROLL;
        extendedStyle = WS_EX_CLIENTEDGE;
        break;
      case FormControlKind::kNumberBox:
        windowClass = WC_EDITW;
        style |= ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP;
        extendedStyle = WS_EX_CLIENTEDGE;
        break;
      case FormControlKind::kButton:
        style |= BS_PUSHBUTTON | WS_TABSTOP;
        break;
      case FormControlKind::kDisabledButton:
        style |= BS_PUSHBUTTON | WS_DISABLED;
        break;
      case FormControlKind::kGroup:
        style |= BS_GROUPBOX;
        break;
      case FormControlKind::kLabel:
        windowClass = WC_STATICW;
        style |= SS_LEFT;
        break;
      case FormControlKind::kOrderList:
        windowClass = WC_COMBOBOXW;
        style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
        break;
      case FormControlKind::kCheckBox:
        style |= BS_AUTOCHECKBOX | WS_TABSTOP;
        break;
      case FormControlKind::kRadioButton:
        style |= BS_AUTORADIOBUTTON | (layout.firstOfGroup ? WS_GROUP | WS_TABSTOP : 0);
        break;
      case FormControlKind::kIllustration:
      case FormControlKind::kCanvas: {
        PictureBox& box = layout.kind == FormControlKind::kCanvas ? canvasBox_ : illustrationBox_;
        box.Create(window_, layout.id, RECT{0, 0, 0, 0});
        continue;
      }
    }
    // Every stop of Tab starts a group of its own, so that the arrow keys stay within the two
    // radio buttons; Tab follows this table's order.
    if (style & WS_TABSTOP) style |= WS_GROUP;
    const HWND control =
        CreateWindowExW(extendedStyle, windowClass, WideFromUtf8(layout.text).c_str(), style, 0, 0,
                        0, 0, window_, menuId, instance, nullptr);
    if (!control) continue;
    if (layout.kind == FormControlKind::kNumberBox) MakeNumberBox(control, layout.maxLength);
    if (layout.kind == FormControlKind::kCheckBox || layout.kind == FormControlKind::kRadioButton) {
      SendMessageW(control, BM_SETCHECK, layout.ticked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    if (layout.kind == FormControlKind::kLogBox) {
      SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // a long drawing log must not be cut
    }
    if (layout.kind == FormControlKind::kGroup) {
      // A themed group box draws its caption in the theme's dark text colour whatever the
      // window answers to WM_CTLCOLORSTATIC: unreadable on the skin's dark background. The
      // classic one takes the colour given there, the skin's text colour or the default.
      SetWindowTheme(control, L" ", L" ");
    }
    if (layout.kind == FormControlKind::kOrderList) {
      for (const char* item : kFormOrderItems) {
        SendMessageW(control, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(WideFromUtf8(item).c_str()));
      }
    }
  }
  illustration_ = DecodeIllustration();
  illustrationBox_.Show(illustration_);
  canvasBox_.Show(Model().WorkingCanvas().Picture());
  ShowControlValues();
  settingTips_.Create(window_);
  ApplyLayout(dpi_);
  SetKeyboardNavigationWindow(window_);
}

void MainWindow::ApplyLayout(int dpi) {
  dpi_ = dpi;
  FontHandle font = CreateControlFont(dpi, kFontSample);
  for (std::size_t i = 0; i < kFormControlCount; ++i) {
    const FormControl& layout = kFormControls[i];
    const HWND control = Control(layout.id);
    if (!control) continue;
    const FormRect place = FormPlaceInWindow(layout);
    int width = ScaleForDpi(layout.width, dpi);
    int height = ScaleForDpi(layout.height, dpi);
    if (layout.kind == FormControlKind::kCanvas) {
      // The canvas's size is its picture's size in pixels, at any scaling.
      width = Model().WorkingCanvas().Width();
      height = Model().WorkingCanvas().Height();
    }
    if (layout.kind == FormControlKind::kOrderList) {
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

void MainWindow::ReadControls() const {
  Settings& values = Model().Controls();
  for (const TextSetting& setting : kTextSettings) {
    values.*setting.value = ControlText(setting.controlId);
  }
  const HWND order = Control(kFormOrderList);
  values.orderIndex = order ? static_cast<std::int32_t>(SendMessageW(order, CB_GETCURSEL, 0, 0))
                            : -1;  // CB_ERR (-1) when nothing is selected
  values.straightLines = IsTicked(kFormStraightLinesBox);
  values.scan = IsTicked(kFormRowsRadio) ? ScanOrder::kRows : ScanOrder::kColumns;
  // The main window has no room for these: they are check items of the preview's menu.
  if (pictureInput_) {
    const PreviewWindow& preview = pictureInput_->Preview();
    values.fastStrokes = preview.Ticked(PreviewWindow::kMenuFastStrokes);
    values.toleranceOnePixel = preview.Ticked(PreviewWindow::kMenuToleranceOnePixel);
  }
}

void MainWindow::ShowControlValues() {
  const Settings& values = Model().Controls();
  for (const TextSetting& setting : kTextSettings) {
    if (const HWND box = Control(setting.controlId)) {
      SetWindowTextW(box, WideFromUtf8(values.*setting.value).c_str());
    }
  }
  if (const HWND order = Control(kFormOrderList)) {
    SendMessageW(order, CB_SETCURSEL, static_cast<WPARAM>(values.orderIndex), 0);
  }
  const auto tick = [this](int id, bool ticked) {
    if (const HWND control = Control(id)) {
      SendMessageW(control, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  };
  tick(kFormStraightLinesBox, values.straightLines);
  tick(kFormRowsRadio, values.scan == ScanOrder::kRows);
  tick(kFormColumnsRadio, values.scan == ScanOrder::kColumns);
}

}  // namespace quenlo
