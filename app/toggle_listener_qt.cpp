/*
 * Connects the toggle socket to the window. Listen opens the ToggleServer and a QSocketNotifier on
 * its listening descriptor, so pending connections are answered on the Qt event thread by Handle.
 * Handle chooses between cancelling the placement overlay, stopping a run, starting one, or
 * showing the overlay. It decides by runActive_, which follows the DrawingWorker's signals and is
 * also set and cleared by the listener's own requests. A click on the overlay reaches OnPlaced
 * through a queued connection, which starts the run only once the overlay has left the screen.
 */
#include "app/toggle_listener_qt.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>

namespace quenlo {

ToggleListener::ToggleListener(DrawingWorker& worker, std::function<PointList()> points,
                               std::function<void(const QString&)> print, QObject* parent)
    : QObject(parent), worker_(worker), points_(std::move(points)), print_(std::move(print)) {
  // These connections keep runActive_ in step with the worker even for runs started or ended by
  // other means than a toggle.
  connect(&worker_, &DrawingWorker::RunStarted, this, [this] { runActive_ = true; });
  connect(&worker_, &DrawingWorker::RunEnded, this, [this] { runActive_ = false; });
  // A start refused while the picture is being worked on leaves no run to stop.
  connect(&worker_, &DrawingWorker::StartRefused, this, [this] { runActive_ = false; });
}

ToggleListener::~ToggleListener() = default;

bool ToggleListener::PlacementIsTheDefault() {
  // Qt's platform name decides first. Otherwise the environment decides: a nonempty
  // WAYLAND_DISPLAY with DISPLAY unset or empty.
  if (QGuiApplication::platformName() == QLatin1String("wayland")) return true;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  return wayland && *wayland && !(x11 && *x11);
}

void ToggleListener::Listen() {
  const ToggleSocketPlace place = ToggleSocketPlaceHere();
  if (place.fallbackFolder) {
    std::fprintf(stderr, "quenlo: XDG_RUNTIME_DIR is not set: the toggle socket is in %s\n",
                 place.folder.c_str());
  }
  ToggleServer::Outcome outcome;
  std::string error;
  server_ = ToggleServer::Listen(place, outcome, error);
  // On failure server_ stays null and no notifier is made, so this instance carries on without the
  // socket.
  if (!server_) {
    const char* consequence = outcome == ToggleServer::Outcome::kOtherInstance
                                  ? "quenlo --toggle reaches that one, not this one"
                                  : "quenlo --toggle will not reach this quenlo";
    std::fprintf(stderr, "quenlo: %s; %s\n", error.c_str(), consequence);
    return;
  }
  // Parented to the listener, which deletes it. It fires when the listening descriptor has a
  // connection waiting.
  notifier_ = new QSocketNotifier(server_->ListenFd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    // AnswerPending drains every waiting connection, each read and answered on this thread, so a
    // slow peer holds the event loop for up to the server's read limit.
    server_->AnswerPending([this](const ToggleRequest& request) {
      const std::string answer = Handle(request);
      print_(QStringLiteral("toggle: ") + QString::fromStdString(answer));
      return answer;
    });
  });
}

std::string ToggleListener::Handle(const ToggleRequest& request) {
  // The checks run in priority order: an overlay on screen, then a run, then the request's own
  // action.
  if (overlay_ && overlay_->Showing()) {
    overlay_->HideAndWaitUntilGone(kOverlayGoneLimitMs);  // says "cancelled" through the signal
    return "cancelled";
  }
  if (runActive_) {
    // Cleared at once rather than at RunEnded, so the next request does not take this branch again
    // while the stop is under way.
    runActive_ = false;
    worker_.RequestStop();
    return "stopped";
  }
  if (request.action == ToggleAction::kAt) {
    Start(request.at);
    return "started";
  }
  // A plain toggle shows the overlay only where placement is the default; otherwise it starts at
  // the pointer, given as nullopt.
  if (request.action == ToggleAction::kPlace || PlacementIsTheDefault()) {
    ShowOverlay();
    return "placing";
  }
  Start(std::nullopt);
  return "started";
}

void ToggleListener::Start(std::optional<ScreenPoint> at) {
  // Set before the worker reports RunStarted, so a toggle in between already counts as a stop.
  runActive_ = true;
  worker_.RequestStart(at);
}

void ToggleListener::ShowOverlay() {
  // The overlay is made on first use and reused afterwards, so its signals are connected only
  // once.
  if (!overlay_) {
    overlay_ = std::make_unique<PlacementOverlay>();
    // Queued: the run starts after the click's own event is over.
    connect(overlay_.get(), &PlacementOverlay::Placed, this, &ToggleListener::OnPlaced,
            Qt::QueuedConnection);
    connect(overlay_.get(), &PlacementOverlay::Cancelled, this,
            [this] { print_(QStringLiteral("placement: cancelled")); });
  }
  QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  // screenAt returns null when the pointer is over no screen.
  if (!screen) screen = QGuiApplication::primaryScreen();
  // The capture is taken before the overlay covers the screen.
  overlay_->Begin(points_(), capture_(screen), screen);
  print_(QStringLiteral("placement: shown"));
}

void ToggleListener::OnPlaced(ScreenPoint at) {
  // Start runs only after the overlay is gone; otherwise the placement ends here with a message.
  if (!overlay_->HideAndWaitUntilGone(kOverlayGoneLimitMs)) {
    std::fprintf(stderr,
                 "quenlo: the placement overlay is still on the screen after %d ms: "
                 "no run started\n",
                 kOverlayGoneLimitMs);
    print_(QStringLiteral("placement: not gone"));
    return;
  }
  print_(QStringLiteral("placement: at %1,%2").arg(at.x).arg(at.y));
  Start(at);
}

}  // namespace quenlo
