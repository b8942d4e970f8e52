// DrawingWorker: the Linux window's drawing runs, on a thread of their own.
//
// The thread opens its own X11Desktop (its own X connection), grabs the hotkey and Esc there
// (X11GlobalKeys) and waits for the hotkey; a press starts a DrawingRun at the pointer with the
// points and settings the window last handed over, and a second press (or Esc) stops it. The
// window thus stays responsive during a run. What the window must show comes back as signals,
// which Qt queues onto the window's thread: the hotkey's name (or why there is none), the log,
// the run's start and end, and whether the window must let input through. The window's own
// screen areas (for the read-back to pass over) are handed in and read under a lock.
//
// RequestStart and RequestStop (from the window's thread) do what the hotkey's presses do, for
// the toggle command (toggle_listener_qt.h): a start at the pointer or at a given point, once
// no run is in progress; a stop of the run in progress, at once (the button released inside its
// pause), which also drops a start asked for and not yet begun.
//
// A stop (a press, Esc, RequestStop, Stop) cuts every wait short until the run has ended: one
// that came outside the run's pause (in the pacing's polls after a press) would otherwise end
// the run only after its next pause, a minute at a long delay.
//
// Stop() (from the window's thread) ends the thread: a run in progress stops after its current
// pause with the left button released, and no later press starts one. The desktop releases the
// button again when it closes, so no path leaves it down.
#pragma once

#include <QString>
#include <QThread>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "drawing/drawing_run.h"
#include "drawing/screen.h"
#include "imaging/picture.h"

namespace quenlo {

class X11Desktop;

class DrawingWorker : public QThread {
  Q_OBJECT

 public:
  explicit DrawingWorker(QObject* parent = nullptr) : QThread(parent) {}
  ~DrawingWorker() override;

  // What the next run draws and with which settings; read at the run's start.
  void SetRunInput(const PointList& points, const DrawSettings& settings,
                   const std::string& delayText);
  void SetOwnWindowAreas(std::vector<ScreenRect> areas);
  // See above; both return at once. `at`: where the picture's top-left goes, else the pointer.
  void RequestStart(std::optional<ScreenPoint> at);
  void RequestStop();
  // Ends the thread (see above); returns at once, wait() for the end.
  void Stop();
  // Releases the left button at once from a signal handler, for a signal after which the
  // program will not get back to its event loop (async-signal-safe; X11Desktop::EmergencyRelease).
  static void ReleaseButtonFromSignal();
  // Moves made by the run in progress, for its progress; 0 between runs.
  std::int64_t MovesSoFar() const { return moves_.load(); }
  // Moves made by the last run that ended, for the cost of a move.
  std::int64_t LastRunMoves() const { return lastRunMoves_.load(); }
  // While the window rebuilds the point list (a thinning), a press starts no run: the window is
  // told (StartRefused) and says why.
  void SetPictureBusy(bool busy) { pictureBusy_ = busy; }

 signals:
  void HotkeyReady(const QString& name);
  void HotkeyFailed(const QString& reason);
  void LogReplaced(const QString& text);
  void LogAppended(const QString& piece);
  void RunStarted();
  void StartRefused();
  void RunEnded();
  void InputThroughChanged(bool through);

 protected:
  void run() override;

 private:
  void InterruptDesktop();

  std::mutex mutex_;  // guards the members below it, and desktop_ against its closing
  PointList points_;
  DrawSettings settings_;
  std::string delayText_ = "1";
  std::vector<ScreenRect> ownAreas_;
  X11Desktop* desktop_ = nullptr;
  bool startRequested_ = false;
  bool stopRequested_ = false;
  std::optional<ScreenPoint> requestedAt_;

  std::atomic<bool> stopping_{false};
  std::atomic<std::int64_t> moves_{0};
  std::atomic<std::int64_t> lastRunMoves_{0};
  std::atomic<bool> pictureBusy_{false};
};

}  // namespace quenlo
