// ToggleListener: the running quenlo's end of the toggle command (toggle_socket_linux.h), and
// what a toggle does in the window: what the hotkey does, through the DrawingWorker.
//
// A request while the placement overlay is shown cancels it ("cancelled"); while a run is in
// progress (or asked for and not begun) it stops the run at once ("stopped"). Otherwise:
//   "toggle at X,Y"  a run with the picture's top-left at X,Y ("started")
//   "toggle place"   the placement overlay (placement_overlay_qt.h) ("placing")
//   "toggle"         the overlay where the placement is the default (Wayland: no program knows
//                    where the pointer is), else a run at the pointer, as F5 does on X11
// A click on the overlay starts a run there once the display has taken the overlay off the
// screen; when it is still there after kOverlayGoneLimitMs, no run starts and it says why.
//
// Only one quenlo of a user and display owns the socket: a second one says so on standard error
// and goes on without it (its hotkey still works); `quenlo --toggle` reaches the first one.
// With `print` (the window's --print-status), the answers and the overlay's outcomes are
// written as "toggle: ANSWER" and "placement: shown|at X,Y|cancelled|not gone" lines.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "app/drawing_worker_qt.h"
#include "app/placement_overlay_qt.h"
#include "app/toggle_socket_linux.h"
#include "imaging/picture.h"

class QSocketNotifier;

namespace quenlo {

class ToggleListener : public QObject {
  Q_OBJECT

 public:
  ToggleListener(DrawingWorker& worker, std::function<PointList()> points,
                 std::function<void(const QString&)> print, QObject* parent);
  ~ToggleListener() override;

  // Listens on this user's and display's socket (see above for a second instance).
  void Listen();
  // Where the frozen screen comes from (CaptureScreen by default).
  void SetCapture(ScreenCapture capture) { capture_ = std::move(capture); }
  // Whether a plain toggle shows the overlay: on Wayland (Qt's wayland platform, or a Wayland
  // display and no X display).
  static bool PlacementIsTheDefault();
  // The answer to a request, without '\n'.
  std::string Handle(const ToggleRequest& request);

  static constexpr int kOverlayGoneLimitMs = 2000;

 private:
  void ShowOverlay();
  void OnPlaced(ScreenPoint at);
  void Start(std::optional<ScreenPoint> at);

  DrawingWorker& worker_;
  std::function<PointList()> points_;
  std::function<void(const QString&)> print_;
  ScreenCapture capture_ = CaptureScreen;
  std::unique_ptr<ToggleServer> server_;
  QSocketNotifier* notifier_ = nullptr;
  std::unique_ptr<PlacementOverlay> overlay_;
  // From a start asked for (or a run's start) until a stop asked for (or the run's end).
  bool runActive_ = false;
};

}  // namespace quenlo
