#include "app/main_window_win.h"

#include <commctrl.h>

#include <iterator>

#include "app/caption_prefix_win.h"
#include "app/dpi_win.h"
#include "app/number_box_win.h"
#include "app/status_text.h"
#include "base/timed_pump.h"
#include "base/whole_number.h"
#include "base/win/window_procedure.h"
#include "drawing/desktop_win.h"
#include "drawing/precision_timer_win.h"
#include "imaging/picture_operations.h"
#include "imaging/thinning_progress.h"

// The decorative picture of 图片框1 (app/resources/illustration.jpg).
extern const unsigned char kIllustrationJpeg[];
extern const std::size_t kIllustrationJpeg_size;

namespace quenlo {
namespace {

constexpr wchar_t kMainWindowClass[] = L"QuenloMainWindow";
constexpr DWORD kMainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Texts whose glyphs the control font must have.
constexpr wchar_t kFontSample[] = L"该图有黑点絵を広げる画像を読み込むプロセスの設定";
constexpr DWORD kPaintReadyTimeout = 1000;  // ms that "絵を広げる" waits for the paint program
constexpr wchar_t kPaintFailureText[] =
    L"无法启动画图程序（mspaint.exe）。\r\n请确认系统中装有画图程序，或自行打开一个绘图程序。";
// How often a thinning lets the window system's messages through.
constexpr std::chrono::milliseconds kThinningPumpInterval(10);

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
    {kNearestOffsetBox, Kind::kNumberBox, L"40", kProcessGroup, 18, 117, 59, 16},
    {kDelayLabel, Kind::kLabel, L"延时(纳秒)", kProcessGroup, 17, 146, 72, 16},
    {kDelayBox, Kind::kNumberBox, L"1", kProcessGroup, 16, 166, 59, 16},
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

std::wstring WindowTextOf(HWND window) {
  const int length = window ? GetWindowTextLengthW(window) : 0;
  std::wstring text(length > 0 ? length + 1 : 0, L'\0');
  if (length > 0) {
    text.resize(GetWindowTextW(window, text.data(), length + 1));
  }
  return text;
}

DecodedPicture DecodeIllustration() {
  DecodedPicture picture;
  DecodePicture(kIllustrationJpeg, kIllustrationJpeg_size, picture);
  return picture;
}

}  // namespace

MainWindow::MainWindow(AppState& state)
    : state_(state),
      canvas_(kFormCanvasWidth, kFormCanvasHeight),
      illustrationBox_(PictureBox::Fit::kStretched),
      canvasBox_(PictureBox::Fit::kOwnSizeAtTopLeft) {}

MainWindow::~MainWindow() {
  if (window_) DestroyWindow(window_);
}

bool MainWindow::Create(HINSTANCE instance, int showCommand) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &WindowProcedure<MainWindow>;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kMainWindowClass;
  RegisterClassExW(&windowClass);

  // Centred on the primary screen, at that screen's scaling.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  dpi_ = DpiAtPoint(POINT{screenWidth / 2, screenHeight / 2});
  const int width = ScaleForDpi(kOuterWidth, dpi_);
  const int height = ScaleForDpi(kOuterHeight, dpi_);
  window_ = CreateWindowExW(WS_EX_TOPMOST, kMainWindowClass, kCaption, kMainWindowStyle,
                            (screenWidth - width) / 2, (screenHeight - height) / 2, width, height,
                            nullptr, nullptr, instance, this);
  if (!window_) return false;
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
  return true;
}

HWND MainWindow::Control(int id) const { return window_ ? GetDlgItem(window_, id) : nullptr; }

void MainWindow::SetCanvasObserver(std::function<void(const Canvas&)> observer) {
  canvasObserver_ = std::move(observer);
}

std::string MainWindow::ControlText(int id) const {
  return Utf8FromWide(WindowTextOf(Control(id)));
}

std::int32_t MainWindow::ReadNumber(int id) const {
  return ReadWholeNumberLeniently(ControlText(id));
}

bool MainWindow::IsTicked(int id) const {
  const HWND control = Control(id);
  return control && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

DrawSettings MainWindow::ReadDrawSettings() const {
  DrawSettings settings;
  settings.connectText = ControlText(kConnectOffsetBox);
  const HWND order = Control(kOrderList);
  settings.orderIndex = order ? static_cast<std::int32_t>(SendMessageW(order, CB_GETCURSEL, 0, 0))
                              : -1;  // CB_ERR (-1) when nothing is selected
  settings.nearestText = ControlText(kNearestOffsetBox);
  settings.straightLines = IsTicked(kStraightLinesBox);
  return settings;
}

ScanOrder MainWindow::LoadingScanOrder() {
  return IsTicked(kRowsRadio) ? ScanOrder::kRows : ScanOrder::kColumns;
}

void MainWindow::RefreshStatus() {
  if (const HWND log = Control(kLogBox)) {
    SetWindowTextW(log, WideFromUtf8(StatusText(state_.points.size(), state_.hotkeyName)).c_str());
  }
  if (const HWND box = canvasBox_.Handle()) {
    SetWindowPos(box, nullptr, 0, 0, canvas_.Width(), canvas_.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  canvasBox_.Show(canvas_.Picture());
  if (canvasObserver_) canvasObserver_(canvas_);
  if (runFeedback_) runFeedback_->ScheduleEstimate();
}

void MainWindow::ReportLoadFailure(const std::string& message) {
  MessageBoxW(window_, WideFromUtf8(message).c_str(), kMessageBoxCaption,
              MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

void MainWindow::ShowFirstPicture() {
  // At its own size the first picture lies on the form's canvas, as at start-up; at another
  // size the canvas takes the picture's new size.
  if (drawingSize_.IsOwnSize()) {
    canvas_.SetWidth(kFormCanvasWidth);
    canvas_.SetHeight(kFormCanvasHeight);
  }
  quenlo::ShowFirstPicture(canvas_, state_.points, ReadNumber(kThresholdBox), drawingSize_,
                           &conversion_);
}

void MainWindow::OnBlackWhiteClicked() {
  if (thinning_) return;
  BlackAndWhiteButton(canvas_, state_.points, ReadNumber(kThresholdBox), ReadNumber(kStrengthBox),
                      &conversion_);
  RefreshStatus();
}

void MainWindow::OnInvertClicked() {
  if (thinning_) return;
  InvertButton(canvas_, state_.points, ReadNumber(kStrengthBox));
  RefreshStatus();
}

void MainWindow::OnThinClicked() {
  // Thinning lets messages through while it works; a click that arrives then would start a
  // thinning nested inside this one, on the picture this one is rewriting.
  if (thinning_) return;
  thinning_ = true;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  // A round trip to the window system after every row and column would cost far more than
  // the thinning itself; by time, the window answers as quickly and the work goes on.
  ThinningProgress progress(canvas_.Width(), canvas_.Height());
  CaptionPrefix caption;  // the progress before the caption, as a drawing run shows its own
  TimedPump pump(
      [&] {
        caption.Show(window_, WideFromUtf8(ThinningProgressCaptionPrefix(
                                  progress.Cycle(), progress.PercentOfCycle())));
        PumpPendingMessages();
      },
      kThinningPumpInterval);
  ThinButton(canvas_, state_.points, [&] {
    progress.CountPump();
    pump();
  });
  thinning_ = false;
  caption.Restore();
  // The arrow until the next mouse move, when the control under the cursor sets its own.
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  RefreshStatus();
}

void MainWindow::OnOpenPaintClicked() {
  wchar_t commandLine[] = L"mspaint.exe";  // CreateProcessW may write into it
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    // Without a word the click would seem lost.
    MessageBoxW(window_, kPaintFailureText, kMessageBoxCaption,
                MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    return;
  }
  const KernelHandle thread(process.hThread);
  const KernelHandle paintProgram(process.hProcess);
  WaitForInputIdle(paintProgram.Get(), kPaintReadyTimeout);
}

void MainWindow::OnLoadClicked() {
  if (pictureInput_) pictureInput_->OnLoadClicked(window_);
}

void MainWindow::OnPreviewBoxClicked() {
  if (pictureInput_) pictureInput_->OnPreviewBoxClicked(IsTicked(kPreviewBox));
}

LRESULT MainWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      window_ = window;
      break;
    case WM_CREATE:
      CreateControls();
      return 0;
    case WM_DROPFILES:
      // Files dropped on the window or any of its controls.
      if (pictureInput_) {
        pictureInput_->OnFilesDropped(reinterpret_cast<HDROP>(wParam));
      } else {
        DragFinish(reinterpret_cast<HDROP>(wParam));
      }
      return 0;
    case kLoadCommandLinePictureMessage:
      if (pictureInput_) pictureInput_->LoadCommandLinePicture(GetCommandLineW());
      return 0;
    case WM_NCHITTEST: {
      // The window's own background acts as its title bar: dragging it moves the window.
      // Not during a drawing run, though: a stroke that starts over the background would
      // press the button there and enter the system's move loop, which waits for a release
      // that only the run itself can send.
      const LRESULT hit = DefWindowProcW(window, message, wParam, lParam);
      const bool drawing = drawingRun_ && drawingRun_->RunInProgress();
      return hit == HTCLIENT && !drawing ? HTCAPTION : hit;
    }
    case WM_NEXTDLGCTL:
      // Tab and Shift+Tab (the keyboard navigation's dialog keys ask the window itself).
      MoveFocus(LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                               : GetNextDlgTabItem(window_, GetFocus(), wParam != 0));
      return 0;
    case WM_SETCURSOR:
      // The wait cursor over the window and its controls while a thinning works (the controls
      // ask their parent first).
      if (thinning_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Labels, check boxes, radio buttons, group boxes and the read-only log box sit on the
      // white background.
      const auto dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    case WM_COMMAND:
      if (lParam != 0) OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_HOTKEY:
      OnDrawingHotkey(wParam);
      return 0;
    case WM_TIMER:
      if (wParam == kHotkeyReleaseTimer) {
        if (!(GetAsyncKeyState(static_cast<int>(hotkeyKey_)) & 0x8000)) {
          hotkeyPresses_.KeySeenUp(GetTickCount());
          KillTimer(window_, kHotkeyReleaseTimer);
        }
        return 0;
      }
      if (runFeedback_ && runFeedback_->OnTimer(wParam)) return 0;
      break;
    case WM_DPICHANGED: {
      ApplyLayout(HIWORD(wParam));
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      OnClosing();
      DestroyWindow(window);
      return 0;
    case WM_ENDSESSION:
      // The process may end as soon as this returns: stop a run and let the button go now.
      if (wParam) {
        const bool drawing = drawingRun_ && drawingRun_->RunInProgress();
        OnClosing();
        if (drawing) mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
      }
      return 0;
    case WM_DESTROY:
      OnClosing();
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      SetKeyboardNavigationWindow(nullptr);
      window_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The drawing hotkey's press is 标签1's event: it toggles the drawing run. Esc, registered
// only while a run is in progress, stops the run as a press does.
void MainWindow::OnDrawingHotkey(WPARAM id) {
  const auto pressedAt = static_cast<std::uint32_t>(GetMessageTime());
  const auto readSettings = [this] { return ReadDrawSettings(); };
  if (id == static_cast<WPARAM>(RunFeedback::kStopKeyId)) {
    if (drawingRun_ && drawingRun_->RunInProgress()) {
      drawingRun_->OnHotkeyPress(readSettings, pressedAt);
    }
    return;
  }
  // The drawing hotkey toggles once per press. A key held down sends a hotkey message at every
  // auto-repeat (Wine ignores MOD_NOREPEAT): the key is polled until it is up, and the repeats
  // until then are passed over.
  if (!hotkeyPresses_.IsNewPress(pressedAt)) return;
  SetTimer(window_, kHotkeyReleaseTimer, kHotkeyPollMilliseconds, nullptr);
  if (!drawingRun_) return;
  const bool starting = !drawingRun_->RunInProgress();
  if (starting && runFeedback_) runFeedback_->BeforeRun();
  drawingRun_->OnHotkeyPress(readSettings, pressedAt);
  if (starting && runFeedback_) runFeedback_->AfterRun();
}

void MainWindow::OnClosing() {
  if (closingObserver_) {
    const std::function<void()> observer = std::move(closingObserver_);
    closingObserver_ = nullptr;
    observer();
  }
  if (drawingRun_) drawingRun_->OnMainWindowClosing();
}

void MainWindow::OnCommand(int id, int notification) {
  // The drawing settings change the estimated drawing time.
  const bool drawingSetting =
      (notification == EN_CHANGE &&
       (id == kConnectOffsetBox || id == kNearestOffsetBox || id == kDelayBox)) ||
      (notification == CBN_SELCHANGE && id == kOrderList) ||
      (notification == BN_CLICKED && id == kStraightLinesBox);
  if (drawingSetting && runFeedback_) runFeedback_->ScheduleEstimate();
  if (notification != BN_CLICKED) return;
  switch (id) {
    case kOpenPaintButton:
      OnOpenPaintClicked();
      break;
    case kLoadButton:
      OnLoadClicked();
      break;
    case kBlackWhiteButton:
      OnBlackWhiteClicked();
      break;
    case kInvertButton:
      OnInvertClicked();
      break;
    case kThinButton:
      OnThinClicked();
      break;
    case kPreviewBox:
      OnPreviewBoxClicked();
      break;
  }
}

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

void MainWindow::MoveFocus(HWND control) {
  if (!control || !IsChild(window_, control)) return;
  SetFocus(control);
  // As in a dialog: a box reached by Tab has its whole text selected, to be typed over.
  if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
    SendMessageW(control, EM_SETSEL, 0, -1);
  }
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
