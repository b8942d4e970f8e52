// MainWindow: the window the user works in. It shows every setting of the image pipeline and
// of the drawing engine, the picture buttons, the log box that shows the status text and the
// drawing log, a decorative picture, and, outside its visible area, the hidden canvas 画板1
// that carries the working picture.
//
// Layout numbers are those of the form at 96 DPI; the window scales them, and its font, by
// its monitor's DPI at creation and when it moves to a monitor of another DPI. The window has
// the form's outer size (kOuterWidth x kOuterHeight, scaled), is centred, always on top and
// white, with a fixed frame, a system menu and a minimise button; dragging its background
// moves it; Esc and Enter do nothing.
//
// The window shows the program's MainWindowModel (app/main_window_model.h: the picture, the
// points, the settings, the hotkey's name, what is busy) and forwards what the user does to
// it; the AppState that holds the model must outlive the window. The controls keep their
// values while the user edits them, and are read into the model whenever it needs them: a
// control may change without a notification (CB_SETCURSEL, BM_SETCHECK from another program).
// Hotkey presses (WM_HOTKEY) go to the attached DrawingRun; closing the window tells the run
// first, so that a run in progress ends without touching the destroyed controls. The MainWindow
// object must outlive the message loop: a run may still be unwinding inside a handler when the
// window is gone. Nothing throws out of the window procedure.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/main_window_form.h"
#include "app/main_window_model.h"
#include "app/picture_box_win.h"
#include "app/run_feedback_win.h"
#include "app/setting_tips_win.h"
#include "base/win/handles.h"
#include "drawing/drawing_run.h"
#include "drawing/hotkey_presses.h"
#include "imaging/canvas.h"
#include "imaging/picture.h"
#include "preview/picture_input_win.h"
#include "preview/picture_loading_win.h"

namespace quenlo {

// A task-modal message box owned by `owner` with the program's caption (kMessageBoxCaption);
// `text` is UTF-8. `icon` is MB_ICONWARNING, MB_ICONERROR or 0.
void ShowMessageBox(HWND owner, const std::string& text, UINT icon);

// The program's global state that the window shows and the picture operations rebuild (App
// owns it; a test makes its own).
struct AppState {
  MainWindowModel model;
};

class MainWindow : public PictureLoadingHost {
 public:
  static constexpr int kOuterWidth = 579;
  static constexpr int kOuterHeight = 345;

  explicit MainWindow(AppState& state);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window with all its controls, centred on the screen, and shows it.
  bool Create(HINSTANCE instance, int showCommand);
  HWND Handle() const { return window_; }
  HWND Control(int id) const;  // null once the window is gone

  void AttachDrawingRun(DrawingRun* run) { drawingRun_ = run; }
  // The estimate, progress and Esc around drawing runs; null detaches.
  void AttachRunFeedback(RunFeedback* feedback) { runFeedback_ = feedback; }
  // A line of text at the foot of the decorative picture (the estimated drawing time).
  void SetIllustrationNote(const std::wstring& note) { illustrationBox_.SetNote(note); }
  // The registered hotkey's virtual key, polled while it is held down.
  void SetHotkeyKey(UINT virtualKey) { hotkeyKey_ = virtualKey; }
  // The preview window, the file dialog, drops and the command-line picture; null detaches.
  void AttachPictureInput(PictureInput* input) { pictureInput_ = input; }
  // Called by RefreshStatus after the status text, with the canvas (the preview mirrors it).
  void SetCanvasObserver(std::function<void(const Canvas&)> observer);
  // Called once when the window starts to close (or the session ends), its controls still
  // there: the moment to remember the settings.
  void SetClosingObserver(std::function<void()> observer) {
    closingObserver_ = std::move(observer);
  }

  // A control's text (UTF-8) and tick at the moment of the call.
  std::string ControlText(int id) const;
  bool IsTicked(int id) const;
  // The run's settings, the controls read into the model first.
  DrawSettings ReadDrawSettings() const;
  // The controls' values (and the preview menu's ticks) into the model's Controls(); the
  // model's values into the controls (main_window_controls_win.cpp).
  void ReadControls() const;
  void ShowControlValues();

  // PictureLoadingHost: what picture loading reads and changes.
  Canvas& WorkingCanvas() override { return Model().LoadingCanvas(); }
  PointList& Points() override { return Model().LoadingPoints(); }
  ConversionSource& Conversion() override { return Model().LoadingConversion(); }
  ScanOrder LoadingScanOrder() override;
  std::int32_t Threshold() override;
  std::int32_t DotRemovalStrength() override;
  DrawingSize ChosenDrawingSize() override { return Model().Controls().drawingSize; }
  void SetChosenDrawingSize(const DrawingSize& size) override {
    Model().Controls().drawingSize = size;
  }
  // Writes the status text into the log box, shows the canvas, tells the canvas observer; a
  // point list longer than a run can plan gets a message box (PointLimitNotice).
  void RefreshStatus() override;
  // A message box owned by the window, task-modal, with a warning icon.
  void ReportLoadFailure(const std::string& message) override;

  // True while a thinning runs (its pump lets other events in): picture operations that
  // arrive meanwhile are ignored, and the hotkey starts no run on the half-made point list
  // (the log box says why).
  bool PictureOperationInProgress() const { return Model().Thinning(); }
  // True while a drawing run is in progress (its pauses let other events in, with the left
  // button held in another program): the picture buttons are disabled and the picture
  // operations, drops and the preview's drawing size are refused (the model is told for the
  // length of the press that runs it); the stop keys still work.
  bool RunInProgress() const { return drawingRun_ && drawingRun_->RunInProgress(); }
  // Either of the two (the model's rule): no picture operation may start now.
  bool PictureOperationsRefused() const { return !Model().PictureOperationAllowed(); }

  // Start-up's first picture on the canvas (MainWindowModel::ShowFirstPicture).
  LoadFailure ShowFirstPicture() override;

  // The picture buttons, run by the model; each ends with RefreshStatus, or with the model's
  // message and nothing changed when its step runs out of memory.
  void OnBlackWhiteClicked();
  void OnInvertClicked();
  void OnThinClicked();
  // "絵を広げる": starts the paint program and waits, for a limited time, until it takes input;
  // a message box says so when it cannot be started.
  void OnOpenPaintClicked();
  // "画像を読み込む" and "显示预览": handed to the attached PictureInput.
  void OnLoadClicked();
  void OnPreviewBoxClicked();

  // The window's messages, from WindowProcedure.
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // The controls of the form, made from its table, and their place and font at `dpi`
  // (main_window_controls_win.cpp).
  void CreateControls();
  void ApplyLayout(int dpi);
  // The keyboard focus to one of the window's controls, as a dialog gives it on Tab.
  void MoveFocus(HWND control);
  void OnCommand(int id, int notification);
  // After a picture button: the status, or the model's message when the step failed.
  void ShowOperationResult(const MainWindowModel::OperationResult& result);
  void OnClosing();
  void OnDrawingHotkey(WPARAM id);
  // The buttons that start picture operations (and the paint program), enabled or not.
  void EnablePictureButtons(bool enabled);
  MainWindowModel& Model() const { return state_.model; }

  AppState& state_;
  HWND window_ = nullptr;
  int dpi_ = 96;
  FontHandle font_;
  SettingTips settingTips_;
  PictureBox illustrationBox_;
  PictureBox canvasBox_;
  DecodedPicture illustration_;
  DrawingRun* drawingRun_ = nullptr;
  RunFeedback* runFeedback_ = nullptr;
  UINT hotkeyKey_ = 0;
  HotkeyPresses hotkeyPresses_;
  static constexpr UINT_PTR kHotkeyReleaseTimer = 1;
  static constexpr UINT kHotkeyPollMilliseconds = 15;
  PictureInput* pictureInput_ = nullptr;
  std::function<void(const Canvas&)> canvasObserver_;
  std::function<void()> closingObserver_;
};

}  // namespace quenlo
