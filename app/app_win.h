// App: the program from start to end. It owns the global state (the PointList, the hotkey's
// name, the drawing state, the delay timer, the skin module), opens the main window, runs the
// start-up steps of its created event, runs the message loop and, on every way out, the one
// shutdown routine that releases the global state.
//
// Start-up order: initialise the window framework; build the global state; (load the skin
// library); open MainWindow; created event: (attach the skin), the notice box, the maker's web
// page, the hotkey (F5, Home, End, PageUp, PageDown: the first that registers), the caption
// suffix, the preview window beside MainWindow and the drop target, the first picture on the
// canvas, RefreshStatus; a picture named on the command line loads once the created event is
// over. When no key registers, an error box owned by MainWindow is shown and the program ends
// with exit code 0.
//
// Command-line switches: app/launch_switches.h.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "app/launch_switches.h"
#include "app/main_window_win.h"
#include "app/settings.h"
#include "drawing/desktop_win.h"
#include "drawing/drawing_run.h"
#include "drawing/mouse_driver.h"
#include "drawing/precision_timer_win.h"
#include "drawing/screen_win.h"
#include "drawing/timed_desktop.h"
#include "preview/picture_input_win.h"

namespace quenlo {

// The switches among the program's arguments (argv[0] is its name).
LaunchSwitches ReadLaunchSwitches(int argc, const wchar_t* const* argv);

struct HotkeyCandidate {
  const char* name;  // HotkeyName
  UINT virtualKey;
};

// Tried in this order; the first that registers wins.
constexpr HotkeyCandidate kHotkeyCandidates[] = {
    {"F5", VK_F5}, {"Home", VK_HOME}, {"End", VK_END}, {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT}};

class App {
 public:
  App();
  ~App();  // runs the shutdown routine if Run has not
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The whole program; returns the process exit code.
  int Run(HINSTANCE instance, int showCommand);

 private:
  void InitialiseWindowFramework();
  void BuildGlobalState();
  bool OnMainWindowCreated();
  void ShowNotice();
  void OpenWebPage();
  bool RegisterDrawingHotkey();
  void AppendHotkeyToCaption();
  void ShowHotkeyFailure();
  void StartDrawingRun();
  void LoadPreviewAndDropTarget();
  // The remembered settings into the controls (before the first picture), and back to the
  // settings file when the main window closes.
  void RestoreSettings();
  Settings CurrentSettings() const;
  void ShutDown();
  void WriteRunFigures();

  AppState state_;
  DrawingState drawing_;
  std::unique_ptr<PrecisionTimer> delayTimer_;
  std::unique_ptr<MainWindow> mainWindow_;
  LaunchSwitches switches_;
  std::unique_ptr<WindowsDesktop> desktop_;
  std::unique_ptr<WindowsScreen> screen_;
  std::unique_ptr<TimedDesktop> timedDesktop_;  // with --run-figures, around desktop_
  std::unique_ptr<DrawingRun> drawingRun_;
  std::unique_ptr<RunFeedback> runFeedback_;
  std::unique_ptr<PictureInput> pictureInput_;
  bool shutDown_ = false;
};

}  // namespace quenlo
