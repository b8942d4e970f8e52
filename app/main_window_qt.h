// The Linux main window (Qt 6 Widgets): a thin view of MainWindowModel with the form's
// controls (main_window_form.h) at their places, captions, tooltips and Tab order, the log box,
// the caption with the hotkey's name, the file dialog, drops of files and the command line's
// pictures. Drawing runs happen on a DrawingWorker's thread; the window shows their log and
// progress, lets input through during a run and stops a run when it closes.
//
// Colours and frames are Qt's Fusion style over a white background, as the Windows window's
// white form. With `printStatus`, every status text and caption is also written to standard
// output (one line each, line breaks as " | "), and so are the runs' starts and ends, for tests
// that drive the window from outside.
#pragma once

#include <QImage>
#include <QLabel>
#include <QMap>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "app/drawing_worker_qt.h"
#include "app/main_window_model.h"
#include "app/preview_window_qt.h"
#include "app/run_estimate_qt.h"
#include "app/toggle_listener_qt.h"

class QPlainTextEdit;

namespace quenlo {

class MainWindowQt : public QWidget {
  Q_OBJECT

 public:
  MainWindowQt(MainWindowModel& model, bool printStatus);
  ~MainWindowQt() override;

  // Start-up once the window is shown: the notice, the first picture, the drawing thread; once
  // it has the hotkey, the status and the pictures named on the command line.
  void Start(const std::vector<std::string>& commandLinePictures);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void ShowControlValues();
  void ConnectControls();
  QWidget* Control(int id) const { return controls_.value(id, nullptr); }
  void OnHotkeyReady(const QString& name);
  void RefreshStatus();
  void ShowCaption(const QString& prefix = QString());
  // With --print-status: the line on standard output ("status: ...", "caption: ...",
  // "estimate: ...", "log: ..." (a refused press), "message: ..." (a message box),
  // "settings: ..." (the controls at start-up), "run: started", "run: ended").
  void PrintForTests(const QString& line) const;
  void ReportFailure(const std::string& message);
  void LoadPictures(const std::vector<std::string>& paths);
  // Files dropped on the main window or the preview.
  void DropPictures(const std::vector<std::string>& paths);
  void OnLoadClicked();
  void OnOpenPaintClicked();
  void OnThinClicked();
  void OnPreviewToggled(bool shown);
  void OnDrawingSizeRequested();
  void HandRunInputOver();
  // A drawing setting changed: the next run's input, and the estimate a moment later.
  void OnDrawingSettingChanged();
  void OnStartRefused();
  void HandOwnAreasOver();
  void OnRunStarted();
  void OnRunEnded();
  // The picture buttons, off during a run as on Windows.
  void EnablePictureButtons(bool enabled);
  void ShowProgress();
  void SetInputThrough(bool through);

  MainWindowModel& model_;
  bool printStatus_;
  QMap<int, QWidget*> controls_;
  QPlainTextEdit* logBox_ = nullptr;
  PreviewWindowQt* preview_ = nullptr;
  QLabel* estimateNote_ = nullptr;  // at the foot of the decorative picture
  RunEstimateQt estimate_;
  DrawingWorker worker_;
  QTimer progressTimer_;
  std::int64_t runTotalMoves_ = 0;
  std::int32_t runDelay_ = 0;
  double costAtStart_ = 0;  // microseconds a move, as known at the run's start
  struct {
    std::int64_t moves = 0;  // the first count of moves seen in the run; 0: none yet
    qint64 at = 0;
  } paceFrom_;
  qint64 runStartedAt_ = 0;
  std::vector<std::string> commandLinePictures_;
  bool closed_ = false;
  ToggleListener* toggle_ = nullptr;  // `quenlo --toggle`'s requests
};

}  // namespace quenlo
