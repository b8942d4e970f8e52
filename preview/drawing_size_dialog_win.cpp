/*
 * Builds and runs the drawing-size dialog as a plain top-level window rather than from a dialog
 * resource. ChooseDrawingSize registers the class, sizes and centres the window, and creates it
 * with a DialogState as the creation parameter for WindowProcedure<DialogState>. It then fills the
 * window from kControls with CreateControls and shows the size in force with ShowChoice. Its own
 * message loop runs until HandleMessage sets done. OK goes through ReadChoice and the caller's
 * apply function, and only a confirmed choice is copied back into the caller's size.
 */
#include "preview/drawing_size_dialog_win.h"

#include <commctrl.h>

#include <string>

#include "base/win/window_procedure.h"

namespace quenlo {
namespace {

constexpr wchar_t kDialogClass[] = L"QuenloDrawingSizeDialog";
constexpr int kClientWidth = 260;
// Client-area size; AdjustWindowRectEx adds the caption and frame to get the window size.
constexpr int kClientHeight = 178;
// Defaults shown in the boxes of a choice that is not the current one.
constexpr int kDefaultFitWidth = 800;
constexpr int kDefaultFitHeight = 600;
constexpr int kDefaultPercent = 50;

enum class Kind { kRadio, kFirstRadio, kNumberBox, kLabel, kOkButton, kCancelButton };

struct DialogControl {
  int id;
  Kind kind;
  const wchar_t* text;
  int left, top, width, height;
};

// Creation order is the tab order and decides the groups: the first radio starts a group, and
// every number box and the OK button start one too. The three radio identifiers are consecutive,
// which the CheckRadioButton ranges rely on; labels all use identifier 0.
const DialogControl kControls[] = {
    {kOwnSizeRadio, Kind::kFirstRadio, L"原图大小", 14, 12, 230, 22},
    {kFitRadio, Kind::kRadio, L"适应宽×高（保持比例）", 14, 40, 230, 22},
    {kFitWidthBox, Kind::kNumberBox, L"", 34, 66, 56, 22},
    {0, Kind::kLabel, L"×", 96, 69, 14, 18},
    {kFitHeightBox, Kind::kNumberBox, L"", 114, 66, 56, 22},
    {0, Kind::kLabel, L"像素", 176, 69, 60, 18},
    {kScaleRadio, Kind::kRadio, L"按比例缩放", 14, 96, 230, 22},
    {kScalePercentBox, Kind::kNumberBox, L"", 34, 122, 56, 22},
    {0, Kind::kLabel, L"%", 96, 125, 30, 18},
    {IDOK, Kind::kOkButton, L"确定", 92, 150, 76, 24},
    {IDCANCEL, Kind::kCancelButton, L"取消", 174, 150, 76, 24},
};

std::string BoxText(HWND dialog, int id) {
  // Holds 15 characters plus the terminator, more than the 5 that EM_LIMITTEXT allows; each
  // non-ASCII character is passed on as '?', so the parsers only see narrow text.
  wchar_t text[16] = {};
  GetDlgItemTextW(dialog, id, text, 16);
  std::string narrow;
  for (const wchar_t* c = text; *c; ++c) narrow += *c < 0x80 ? static_cast<char>(*c) : '?';
  return narrow;
}

// The size the dialog's controls describe; false when the ticked choice's numbers are no size.
bool ReadChoice(HWND dialog, DrawingSize& size) {
  if (IsDlgButtonChecked(dialog, kFitRadio) == BST_CHECKED) {
    // Fit joins the two boxes as width x height; for example, 800 and 600 give "800x600".
    return ParseFitText(BoxText(dialog, kFitWidthBox) + "x" + BoxText(dialog, kFitHeightBox), size);
  }
  if (IsDlgButtonChecked(dialog, kScaleRadio) == BST_CHECKED) {
    return ParseScaleText(BoxText(dialog, kScalePercentBox), size);
  }
  // With neither fit nor scale ticked, a default-constructed size stands for the picture's own
  // size, which ShowChoice ticks for any mode but fit and scale.
  size = DrawingSize();
  return true;
}

void ShowChoice(HWND dialog, const DrawingSize& size) {
  const bool fit = size.mode == DrawingSize::Mode::kFit;
  const bool scale = size.mode == DrawingSize::Mode::kScale;
  // Only the chosen mode's boxes show its numbers. For example, a 30% scale puts 800 and 600 in
  // the fit boxes and 30 in the percent box.
  SetDlgItemInt(dialog, kFitWidthBox, fit ? size.fitWidth : kDefaultFitWidth, FALSE);
  SetDlgItemInt(dialog, kFitHeightBox, fit ? size.fitHeight : kDefaultFitHeight, FALSE);
  SetDlgItemInt(dialog, kScalePercentBox, scale ? size.percent : kDefaultPercent, FALSE);
  const int ticked = fit ? kFitRadio : scale ? kScaleRadio : kOwnSizeRadio;
  CheckRadioButton(dialog, kOwnSizeRadio, kScaleRadio, ticked);
}

// What the dialog's loop waits for, and the window's messages.
struct DialogState {
  DrawingSize size;  // the size in force
  // Points at the caller's function, which outlives the window because ChooseDrawingSize destroys
  // the dialog before returning.
  const std::function<bool(const DrawingSize&)>* apply = nullptr;
  bool done = false;
  // Set only when apply accepted a size; done without confirmed means cancel, close or a quit.
  bool confirmed = false;

  // From WindowProcedure.
  LRESULT HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case DM_GETDEFID:
        // IsDialogMessageW asks for the default button this way, which is how Enter becomes IDOK.
        return MAKELRESULT(IDOK, DC_HASDEFID);
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
          DrawingSize chosen;
          if (!ReadChoice(dialog, chosen)) {
            MessageBeep(MB_ICONWARNING);
            return 0;
          }
          if (!(*apply)(chosen)) {
            // A refused size puts the boxes and radios back to the size in force, which stays
            // unchanged.
            ShowChoice(dialog, size);
            return 0;
          }
          size = chosen;
          confirmed = true;
          done = true;
        } else if (LOWORD(wParam) == IDCANCEL) {
          done = true;
        } else if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= kOwnSizeRadio &&
                   LOWORD(wParam) <= kScaleRadio) {
          // One choice at a time: the number boxes between the buttons end their group for
          // the window system, which then unticks none of the others.
          CheckRadioButton(dialog, kOwnSizeRadio, kScaleRadio, LOWORD(wParam));
        } else if (HIWORD(wParam) == EN_SETFOCUS) {
          // Typing into a choice's box chooses it.
          const int id = LOWORD(wParam);
          // The only edit controls are the three number boxes, so any box but the percent one
          // belongs to fit; tabbing into a box selects its choice too.
          const int radio = id == kScalePercentBox ? kScaleRadio : kFitRadio;
          CheckRadioButton(dialog, kOwnSizeRadio, kScaleRadio, radio);
        }
        return 0;
      case WM_CLOSE:
        // Only ends the loop, instead of letting DefWindowProcW destroy the window;
        // ChooseDrawingSize destroys it after the loop.
        done = true;
        return 0;
    }
    return DefWindowProcW(dialog, message, wParam, lParam);
  }
};

void CreateControls(HWND dialog, HFONT font) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const DialogControl& control : kControls) {
    const wchar_t* windowClass = WC_BUTTONW;
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD extendedStyle = 0;
    switch (control.kind) {
      case Kind::kFirstRadio:
        style |= BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
        break;
      case Kind::kRadio:
        style |= BS_AUTORADIOBUTTON;
        break;
      case Kind::kNumberBox:
        windowClass = WC_EDITW;
        // WS_GROUP here ends the radios' group, which is why HandleMessage ticks the radios
        // itself.
        style |= ES_NUMBER | ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;
        extendedStyle = WS_EX_CLIENTEDGE;
        break;
      case Kind::kLabel:
        windowClass = WC_STATICW;
        break;
      case Kind::kOkButton:
        style |= BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP;
        break;
      case Kind::kCancelButton:
        style |= BS_PUSHBUTTON | WS_TABSTOP;
        break;
    }
    const HWND child = CreateWindowExW(
        extendedStyle, windowClass, control.text, style, control.left, control.top, control.width,
        control.height, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), instance,
        nullptr);
    if (control.kind == Kind::kNumberBox) SendMessageW(child, EM_LIMITTEXT, 5, 0);
    // FALSE skips the redraw, since the window is not shown yet.
    if (font) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
}

}  // namespace

bool ChooseDrawingSize(HWND owner, HFONT font, DrawingSize& size,
                       const std::function<bool(const DrawingSize&)>& apply) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &WindowProcedure<DialogState>;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kDialogClass;
  RegisterClassExW(&windowClass);  // fails harmlessly once registered

  constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  constexpr DWORD kExtendedStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
  RECT outer = {0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&outer, kStyle, FALSE, kExtendedStyle);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  // Centred on the owner, or on the screen without one.
  RECT around = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner) GetWindowRect(owner, &around);
  // For example, an owner spanning 100 to 900 and a 280-wide window give left = (100 + 900 - 280)
  // / 2 = 360.
  const int left = (around.left + around.right - width) / 2;
  const int top = (around.top + around.bottom - height) / 2;

  DialogState state;
  state.size = size;
  state.apply = &apply;
  const HWND dialog =
      CreateWindowExW(kExtendedStyle, kDialogClass, kDrawingSizeDialogCaption, kStyle, left, top,
                      width, height, owner, nullptr, instance, &state);
  if (!dialog) return false;
  CreateControls(dialog, font);
  ShowChoice(dialog, size);

  // EnableWindow returns nonzero when the window was already disabled, so only an owner that this
  // call disabled is enabled again afterwards.
  const bool ownerWasEnabled = owner && !EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  SetFocus(GetDlgItem(dialog, IDOK));
  MSG message;
  while (!state.done) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));  // the program's loop must see it too
      break;
    }
    if (got < 0) break;
    // IsDialogMessageW handles Tab, the arrow keys, Enter and Esc for the controls; every other
    // message is translated and dispatched as usual.
    if (!IsDialogMessageW(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // Enabling and activating the owner before DestroyWindow lets activation return to it rather
  // than to another program's window.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (owner) SetActiveWindow(owner);
  DestroyWindow(dialog);
  // Cancel, close, a quit or a loop error leave the caller's size as it was.
  if (state.confirmed) size = state.size;
  return state.confirmed;
}

}  // namespace quenlo
