// The main window: its creation, the messages it handles and the buttons' events. Its controls
// (the table of the form, their creation and their layout at the window's DPI) are in
// main_window_controls_win.cpp.
#include "app/main_window_win.h"

#include "app/caption_prefix_win.h"
#include "app/dpi_win.h"
#include "app/main_window_form.h"
#include "app/status_text.h"
#include "base/timed_pump.h"
#include "base/whole_number.h"
#include "base/win/window_procedure.h"
#include "drawing/desktop_win.h"
#include "drawing/precision_timer_win.h"
#include "imaging/picture_operations.h"

namespace quenlo {
namespace {

constexpr wchar_t kMainWindowClass[] = L"QuenloMainWindow";
constexpr DWORD kMainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kPaintReadyTimeout = 1000;  // ms that "絵を広げる" waits for the paint program
constexpr char kPaintProgram[] = "mspaint.exe";
// How often a thinning lets the window system's messages through.
constexpr std::chrono::milliseconds kThinningPumpInterval(10);

// Thrown from a thinning's pump once the program is ending, to leave the thinning at once: its
// result would go nowhere, and the process must not outlive its window by the rest of it.
// Nothing in the pipeline catches it (it catches std::bad_alloc alone); OnThinClicked does.
struct ThinningAbandoned {};

// True when `notification` says that the control's value changed, for its kind of control.
bool IsValueChange(int id, int notification) {
  const FormControl* control = FindFormControl(id);
  if (!control) return false;
  switch (control->kind) {
    case FormControlKind::kNumberBox:
      return notification == EN_CHANGE;
    case FormControlKind::kOrderList:
      return notification == CBN_SELCHANGE;
    case FormControlKind::kCheckBox:
    case FormControlKind::kRadioButton:
      return notification == BN_CLICKED;
    default:
      return false;
  }
}

std::wstring WindowTextOf(HWND window) {
  const int length = window ? GetWindowTextLengthW(window) : 0;
  std::wstring text(length > 0 ? length + 1 : 0, L'\0');
  if (length > 0) {
    text.resize(GetWindowTextW(window, text.data(), length + 1));
  }
  return text;
}

}  // namespace

void ShowMessageBox(HWND owner, const std::string& text, UINT icon) {
  MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(kMessageBoxCaption).c_str(),
              MB_OK | icon | MB_TASKMODAL);
}

MainWindow::MainWindow(AppState& state)
    : state_(state),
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
  window_ =
      CreateWindowExW(WS_EX_TOPMOST, kMainWindowClass, WideFromUtf8(kMainWindowCaption).c_str(),
                      kMainWindowStyle, (screenWidth - width) / 2, (screenHeight - height) / 2,
                      width, height, nullptr, nullptr, instance, this);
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

bool MainWindow::IsTicked(int id) const {
  const HWND control = Control(id);
  return control && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

DrawSettings MainWindow::ReadDrawSettings() const {
  ReadControls();
  return Model().ReadDrawSettings();
}

ScanOrder MainWindow::LoadingScanOrder() {
  ReadControls();
  return Model().Controls().scan;
}

std::int32_t MainWindow::Threshold() {
  ReadControls();
  return Model().Threshold();
}

std::int32_t MainWindow::DotRemovalStrength() {
  ReadControls();
  return Model().Strength();
}

void MainWindow::RefreshStatus() {
  if (const HWND log = Control(kFormLogBox)) {
    SetWindowTextW(log, WideFromUtf8(Model().StatusLogText()).c_str());
  }
  const Canvas& canvas = Model().WorkingCanvas();
  if (const HWND box = canvasBox_.Handle()) {
    SetWindowPos(box, nullptr, 0, 0, canvas.Width(), canvas.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  canvasBox_.Show(canvas.Picture());
  if (canvasObserver_) canvasObserver_(canvas);
  if (runFeedback_) runFeedback_->PictureChanged();
  const std::string notice = Model().PointLimitNotice();
  if (!notice.empty()) ShowMessageBox(window_, notice, MB_ICONWARNING);
}

void MainWindow::ReportLoadFailure(const std::string& message) {
  ShowMessageBox(window_, message, MB_ICONWARNING);
}

LoadFailure MainWindow::ShowFirstPicture() {
  ReadControls();
  return Model().ShowFirstPicture();
}

void MainWindow::OnBlackWhiteClicked() {
  ReadControls();
  ShowOperationResult(Model().BlackWhite());
}

void MainWindow::OnInvertClicked() {
  ReadControls();
  ShowOperationResult(Model().Invert());
}

void MainWindow::ShowOperationResult(const MainWindowModel::OperationResult& result) {
  if (result) {
    RefreshStatus();
  } else if (!result.failureMessage.empty()) {
    ShowMessageBox(window_, result.failureMessage, MB_ICONWARNING);
  }
}

void MainWindow::OnThinClicked() {
  // Refused by the model while busy; asked first here so that the cursor stays as it is.
  if (PictureOperationsRefused()) return;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  // A round trip to the window system after every row and column would cost far more than
  // the thinning itself; by time, the window answers as quickly and the work goes on.
  std::string progress;
  CaptionPrefix caption;  // the progress before the caption, as a drawing run shows its own
  TimedPump pump(
      [&] {
        caption.Show(window_, WideFromUtf8(progress));
        if (PumpPendingMessages() || !window_) throw ThinningAbandoned();
      },
      kThinningPumpInterval);
  MainWindowModel::OperationResult result;
  try {
    result = Model().Thin([&](const std::string& prefix) {
      progress = prefix;
      pump();
    });
  } catch (const ThinningAbandoned&) {
    return;  // the main window is gone: nothing to show
  }
  caption.Restore();
  // The arrow until the next mouse move, when the control under the cursor sets its own.
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  ShowOperationResult(result);
}

void MainWindow::OnOpenPaintClicked() {
  if (PictureOperationsRefused()) return;
  std::wstring commandLine = WideFromUtf8(kPaintProgram);  // CreateProcessW may write into it
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    // Without a word the click would seem lost.
    ShowMessageBox(window_, PaintFailureText(kPaintProgram), MB_ICONWARNING);
    return;
  }
  const KernelHandle thread(process.hThread);
  const KernelHandle paintProgram(process.hProcess);
  WaitForInputIdle(paintProgram.Get(), kPaintReadyTimeout);
}

void MainWindow::OnLoadClicked() {
  if (PictureOperationsRefused()) return;
  if (pictureInput_) pictureInput_->OnLoadClicked(window_);
}

void MainWindow::OnPreviewBoxClicked() {
  if (pictureInput_) pictureInput_->OnPreviewBoxClicked(IsTicked(kFormPreviewBox));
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
      // Files dropped on the window or any of its controls (refused by PictureInput while a
      // picture operation or a run is in progress).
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
      if (Model().Thinning()) {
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
      // The process may end as soon as this returns: the stop lets the button go now.
      if (wParam) OnClosing();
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
  const std::string refusal = starting ? Model().HotkeyRefusalText() : std::string();
  if (!refusal.empty()) {
    // Said until the end of what refused it rewrites the status.
    if (const HWND log = Control(kFormLogBox)) SetWindowTextW(log, WideFromUtf8(refusal).c_str());
    return;
  }
  if (starting) EnablePictureButtons(false);
  if (starting && runFeedback_) runFeedback_->BeforeRun();
  if (starting) Model().SetRunInProgress(true);
  drawingRun_->OnHotkeyPress(readSettings, pressedAt);
  if (starting) Model().SetRunInProgress(false);
  if (starting && runFeedback_) runFeedback_->AfterRun();
  if (starting) EnablePictureButtons(true);
}

void MainWindow::EnablePictureButtons(bool enabled) {
  for (const int id : kFormPictureButtons) {
    if (const HWND button = Control(id)) EnableWindow(button, enabled ? TRUE : FALSE);
  }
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
  if (runFeedback_ && MainWindowModel::IsDrawingSetting(id) && IsValueChange(id, notification)) {
    runFeedback_->SettingChanged();
  }
  if (notification != BN_CLICKED) return;
  switch (id) {
    case kFormOpenPaintButton:
      OnOpenPaintClicked();
      break;
    case kFormLoadButton:
      OnLoadClicked();
      break;
    case kFormBlackWhiteButton:
      OnBlackWhiteClicked();
      break;
    case kFormInvertButton:
      OnInvertClicked();
      break;
    case kFormThinButton:
      OnThinClicked();
      break;
    case kFormPreviewBox:
      OnPreviewBoxClicked();
      break;
  }
}

void MainWindow::MoveFocus(HWND control) {
  if (!control || !IsChild(window_, control)) return;
  SetFocus(control);
  // As in a dialog: a box reached by Tab has its whole text selected, to be typed over.
  if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
    SendMessageW(control, EM_SETSEL, 0, -1);
  }
}

}  // namespace quenlo
