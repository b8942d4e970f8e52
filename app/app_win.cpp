#include "app/app_win.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_form.h"
#include "app/settings_file_win.h"
#include "modules/skin.h"

namespace quenlo {
namespace {

// The hotkey's identifier: the label that receives it.
constexpr int kHotkeyId = kFormHotkeyLabel;

// The maker's web page, a build setting (QUENLO_WEB_PAGE); empty skips the step.
#ifndef QUENLO_WEB_PAGE
#define QUENLO_WEB_PAGE L""
#endif
constexpr wchar_t kWebPage[] = QUENLO_WEB_PAGE;

}  // namespace

LaunchSwitches ReadLaunchSwitches(int argc, const wchar_t* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc && argv; ++i) arguments.push_back(Utf8FromWide(argv[i] ? argv[i] : L""));
  return ReadLaunchSwitches(arguments);
}

App::App() = default;

App::~App() { ShutDown(); }

// Start-up, the created event and shutdown, one after the other; the steps follow.
int App::Run(HINSTANCE instance, int showCommand) {
  switches_ = ReadLaunchSwitches(__argc, __wargv);
  InitialiseWindowFramework();
  BuildGlobalState();
  LoadSkinLibrary();  // before any window exists; without it the program runs unskinned
  mainWindow_ = std::make_unique<MainWindow>(state_);
  int exitCode = 0;
  if (mainWindow_->Create(instance, showCommand)) {
    if (OnMainWindowCreated()) {
      exitCode = RunMessageLoop();
    } else {
      DestroyWindow(mainWindow_->Handle());
    }
  }
  ShutDown();
  return exitCode;
}

bool App::OnMainWindowCreated() {
  AttachSkin(BuiltinSkin(), "", 0, 0, 0);
  ShowNotice();
  OpenWebPage();
  if (!RegisterDrawingHotkey()) {
    ShowHotkeyFailure();
    return false;
  }
  AppendHotkeyToCaption();
  StartDrawingRun();
  LoadPreviewAndDropTarget();
  RestoreSettings();
  if (mainWindow_->ShowFirstPicture() != LoadFailure::kNone) {
    // A remembered drawing size at which the first picture is too large (from a version that
    // let such a size be chosen): start at the picture's own size, as a fresh start does.
    mainWindow_->SetChosenDrawingSize(DrawingSize());
    mainWindow_->ShowFirstPicture();
  }
  mainWindow_->RefreshStatus();
  // A picture named on the command line is loaded once the created event is over.
  PostMessageW(mainWindow_->Handle(), kLoadCommandLinePictureMessage, 0, 0);
  return true;
}

void App::ShutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  // A run cannot outlive the message loop, but the left button must never stay down.
  if (drawing_.isDrawing != 0) mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  if (mainWindow_) {
    mainWindow_->AttachDrawingRun(nullptr);
    mainWindow_->AttachRunFeedback(nullptr);
    mainWindow_->AttachPictureInput(nullptr);
    mainWindow_->SetCanvasObserver(nullptr);
    mainWindow_->SetClosingObserver(nullptr);
  }
  pictureInput_.reset();
  runFeedback_.reset();
  drawingRun_.reset();
  WriteRunFigures();
  timedDesktop_.reset();
  desktop_.reset();
  mainWindow_.reset();
  EmptyPointList(state_.model.LoadingPoints());
  state_.model.SetHotkeyName("");
  // The skin module (modules/skin_win.cpp) is a static whose destructor releases nothing:
  // the skin library stays mapped until the process ends.
  drawing_.drawOrigin = ScreenPoint();
  delayTimer_.reset();  // cancels and closes the waitable timer
}

// The steps, in the order in which they run.

void App::InitialiseWindowFramework() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

void App::BuildGlobalState() {
  EmptyPointList(state_.model.LoadingPoints());
  state_.model.SetHotkeyName("");
  drawing_ = DrawingState();
  delayTimer_ = std::make_unique<PrecisionTimer>();
}

void App::ShowNotice() { ShowMessageBox(nullptr, kNoticeText, 0); }

void App::OpenWebPage() {
  if (kWebPage[0] == L'\0') return;
  ShellExecuteW(nullptr, L"open", kWebPage, nullptr, nullptr, SW_SHOWNORMAL);
}

bool App::RegisterDrawingHotkey() {
  for (const HotkeyCandidate& candidate : kHotkeyCandidates) {
    state_.model.SetHotkeyName(candidate.name);
    // No modifier keys; MOD_NOREPEAT: a key held down toggles once, not at every auto-repeat.
    if (RegisterHotKey(mainWindow_->Handle(), kHotkeyId, MOD_NOREPEAT, candidate.virtualKey)) {
      mainWindow_->SetHotkeyKey(candidate.virtualKey);
      return true;
    }
  }
  return false;
}

void App::AppendHotkeyToCaption() {
  SetWindowTextW(mainWindow_->Handle(), WideFromUtf8(state_.model.Caption()).c_str());
}

void App::ShowHotkeyFailure() {
  ShowMessageBox(mainWindow_->Handle(), kHotkeyFailureText, MB_ICONERROR);
}

void App::StartDrawingRun() {
  MainWindow* window = mainWindow_.get();
  desktop_ = std::make_unique<WindowsDesktop>(
      *delayTimer_, [window] { return window->Control(kFormLogBox); }, switches_.pacing);
  // A stop or the main window's closing ends the pause in progress at once.
  desktop_->SetPauseCondition([this] { return drawing_.isDrawing != 0; });
  Desktop* desktop = desktop_.get();
  if (!switches_.runFiguresPath.empty()) {
    timedDesktop_ = std::make_unique<TimedDesktop>(*desktop_);
    desktop = timedDesktop_.get();
  }
  drawingRun_ = std::make_unique<DrawingRun>(
      *desktop, drawing_, state_.model.Points(), state_.model.HotkeyName(),
      [window] { return window->ControlText(kFormDelayBox); });
  if (switches_.pacing) {
    screen_ = std::make_unique<WindowsScreen>();
    // The hand-over waits for a repaint: what shows at once needs reading only now and then.
    drawingRun_->SetScreen(screen_.get(), true, true);
  }
  mainWindow_->AttachDrawingRun(drawingRun_.get());
  runFeedback_ =
      std::make_unique<RunFeedback>(*mainWindow_, *desktop_, drawing_, state_.model.Points());
  mainWindow_->AttachRunFeedback(runFeedback_.get());
}

// Loads PreviewWindow owned by MainWindow, places it beside MainWindow, registers
// MainWindow's drop target, and lets the preview mirror the canvas.
void App::LoadPreviewAndDropTarget() {
  const HWND window = mainWindow_->Handle();
  pictureInput_ = std::make_unique<PictureInput>(*mainWindow_);
  pictureInput_->LoadPreview(window, mainWindow_->Control(kFormPreviewBox));
  pictureInput_->PlacePreview();
  pictureInput_->RegisterMainDropTarget(window);
  PictureInput* input = pictureInput_.get();
  MainWindow* main = mainWindow_.get();
  input->SetBusyCheck([main] { return main->PictureOperationsRefused(); });
  main->SetCanvasObserver([input](const Canvas& canvas) { input->MirrorCanvas(canvas); });
  main->AttachPictureInput(input);
}

void App::RestoreSettings() {
  state_.model.Controls() = LoadSettingsFile();
  const Settings& settings = state_.model.Controls();
  mainWindow_->ShowControlValues();
  if (pictureInput_) {
    pictureInput_->SetDialogFolder(WideFromUtf8(settings.lastFolder));
    PreviewWindow& preview = pictureInput_->Preview();
    preview.SetTicked(PreviewWindow::kMenuFastStrokes, settings.fastStrokes);
    preview.SetTicked(PreviewWindow::kMenuToleranceOnePixel, settings.toleranceOnePixel);
  }
  // Only settings that were restored are saved: a start that ends early keeps the file as is.
  mainWindow_->SetClosingObserver([this] { SaveSettingsFile(CurrentSettings()); });
}

Settings App::CurrentSettings() const {
  mainWindow_->ReadControls();
  Settings settings = state_.model.Controls();
  // A list with nothing selected (only another program can do that) keeps the default.
  if (settings.orderIndex < 0) settings.orderIndex = Settings().orderIndex;
  settings.lastFolder = pictureInput_ ? Utf8FromWide(pictureInput_->DialogFolder()) : std::string();
  return settings;
}

void App::WriteRunFigures() {
  if (!timedDesktop_) return;
  if (FILE* file = _wfopen(WideFromUtf8(switches_.runFiguresPath).c_str(), L"w")) {
    const std::string report = timedDesktop_->Report();
    std::fwrite(report.data(), 1, report.size(), file);
    std::fclose(file);
  }
}

}  // namespace quenlo
