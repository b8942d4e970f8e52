#include "app/drawing_worker_qt.h"

#include <memory>
#include <utility>

#include "drawing/desktop_x11.h"
#include "drawing/global_keys_x11.h"

namespace quenlo {
namespace {

// How long the thread's wait lasts between looks at a start or a stop asked for; a press or
// InterruptWait ends it sooner.
constexpr std::int64_t kIdleWaitMicroseconds = 200'000;

// The run's desktop, counting the cursor moves as they are made, for the window's progress: the
// log, which the window also gets, changes only at a stroke's start.
class MoveCountingDesktop : public Desktop {
 public:
  MoveCountingDesktop(Desktop& inner, std::atomic<std::int64_t>& moves)
      : inner_(inner), moves_(moves) {}
  ScreenPoint GetCursor() override { return inner_.GetCursor(); }
  void SetCursor(std::int32_t x, std::int32_t y) override {
    inner_.SetCursor(x, y);
    moves_.fetch_add(1);
  }
  void LeftButtonDown() override { inner_.LeftButtonDown(); }
  void LeftButtonUp() override { inner_.LeftButtonUp(); }
  void HandOver() override { inner_.HandOver(); }
  void LetInputThroughOwnWindows(bool through) override {
    inner_.LetInputThroughOwnWindows(through);
  }
  std::uint32_t UptimeMilliseconds() override { return inner_.UptimeMilliseconds(); }
  void Wait(std::int64_t microseconds) override { inner_.Wait(microseconds); }
  void Poll(std::int64_t microseconds) override { inner_.Poll(microseconds); }
  void ReplaceLog(const std::string& text) override { inner_.ReplaceLog(text); }
  void AppendLog(const std::string& piece) override { inner_.AppendLog(piece); }

 private:
  Desktop& inner_;
  std::atomic<std::int64_t>& moves_;
};

// The desktop of the drawing thread, for ReleaseButtonFromSignal; set while it is open.
std::atomic<X11Desktop*> gSignalDesktop{nullptr};

}  // namespace

void DrawingWorker::ReleaseButtonFromSignal() {
  if (X11Desktop* const desktop = gSignalDesktop.load()) desktop->EmergencyRelease();
}

DrawingWorker::~DrawingWorker() {
  Stop();
  wait();
}

void DrawingWorker::SetRunInput(const PointList& points, const DrawSettings& settings,
                                const std::string& delayText) {
  const std::lock_guard<std::mutex> lock(mutex_);
  points_ = points;
  settings_ = settings;
  delayText_ = delayText;
}

void DrawingWorker::SetOwnWindowAreas(std::vector<ScreenRect> areas) {
  const std::lock_guard<std::mutex> lock(mutex_);
  ownAreas_ = std::move(areas);
}

void DrawingWorker::Stop() {
  stopping_ = true;
  InterruptDesktop();
}

void DrawingWorker::RequestStart(std::optional<ScreenPoint> at) {
  const std::lock_guard<std::mutex> lock(mutex_);
  startRequested_ = true;
  stopRequested_ = false;
  requestedAt_ = at;
  if (desktop_) desktop_->InterruptWait();
}

void DrawingWorker::RequestStop() {
  const std::lock_guard<std::mutex> lock(mutex_);
  startRequested_ = false;
  stopRequested_ = true;
  if (desktop_) desktop_->InterruptWait();
}

void DrawingWorker::InterruptDesktop() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (desktop_) desktop_->InterruptWait();
}

void DrawingWorker::run() {
  std::string error;
  std::unique_ptr<X11Desktop> desktop = X11Desktop::Open(nullptr, error);
  if (!desktop) {
    emit HotkeyFailed(QString::fromStdString(error));
    return;
  }
  std::unique_ptr<X11GlobalKeys> keys = X11GlobalKeys::Grab(*desktop, error);
  if (!keys) {
    emit HotkeyFailed(QString::fromStdString(error));
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    desktop_ = desktop.get();
    gSignalDesktop = desktop.get();
    // A request made before the desktop was there is taken at the first wait.
    if (startRequested_ || stopRequested_) desktop_->InterruptWait();
  }
  emit HotkeyReady(QString::fromStdString(keys->HotkeyName()));

  // The run draws this thread's copy, so that the window may change its points meanwhile.
  PointList runPoints;
  DrawSettings runSettings;
  std::string runDelay;
  DrawingState state;
  MoveCountingDesktop countingDesktop(*desktop, moves_);
  DrawingRun drawingRun(countingDesktop, state, runPoints, keys->HotkeyName(),
                        [&runDelay] { return runDelay; });
  drawingRun.SetScreen(desktop.get(), true);
  X11Desktop* const runDesktop = desktop.get();
  desktop->SetLogSink([this](const std::string& text, bool replace) {
    const QString qtext = QString::fromStdString(text);
    replace ? emit LogReplaced(qtext) : emit LogAppended(qtext);
  });
  desktop->SetOwnWindowAreas([this] {
    const std::lock_guard<std::mutex> lock(mutex_);
    return ownAreas_;
  });
  desktop->SetInputThroughHook([this](bool through) { emit InputThroughChanged(through); });

  const auto readSettings = [&runSettings] { return runSettings; };
  bool startPending = false;
  std::uint32_t startPressedAt = 0;
  std::optional<ScreenPoint> startAt;
  bool startAsked = false;  // the pending start is the toggle command's, not a press
  // A stop lands inside a wait, but not always inside the run's pause: in the pacing's polls
  // after a press, say. The run notices it only after its next pause (a minute at a long
  // delay), so every wait is cut short from the stop until the run has ended.
  bool stopUnwinding = false;
  bool closingTaken = false;  // the same for the window's closing (Stop())
  const auto cutPausesUntilRunEnds = [&] {
    stopUnwinding = true;
    runDesktop->InterruptWait();
  };
  desktop->SetKeyHandler([&](X11KeySym key, std::uint32_t pressedAt) {
    const GlobalKey which = keys->Which(key);
    if (which == GlobalKey::kOther) return;
    if (drawingRun.RunInProgress()) {
      // The hotkey's press toggles the run off; Esc is a stop only.
      if (state.isDrawing != 0) {
        drawingRun.OnHotkeyPress(readSettings, pressedAt);
        cutPausesUntilRunEnds();
      }
    } else if (which == GlobalKey::kHotkey) {
      startPending = true;
      startPressedAt = pressedAt;
      startAt.reset();
      startAsked = false;
    }
  });
  desktop->SetInterruptHandler([&] {
    if (stopping_) {
      if (!closingTaken) {
        closingTaken = true;
        drawingRun.OnMainWindowClosing();
        runDesktop->LeftButtonUp();
      }
      if (drawingRun.RunInProgress()) runDesktop->InterruptWait();
      return;
    }
    // The toggle command's requests, as the hotkey's presses: a stop from inside the run's
    // pause, a start taken by the loop below once no run is in progress.
    bool stopAsked = false;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopAsked = std::exchange(stopRequested_, false);
      if (std::exchange(startRequested_, false)) {
        startPending = true;
        startAsked = true;
        startAt = requestedAt_;
      } else if (stopAsked) {
        startPending = false;
      }
    }
    if (stopAsked && drawingRun.RunInProgress() && state.isDrawing != 0) {
      drawingRun.OnHotkeyPress(readSettings, runDesktop->UptimeMilliseconds());
      stopUnwinding = true;
    }
    if (stopUnwinding && drawingRun.RunInProgress()) runDesktop->InterruptWait();
  });

  while (!stopping_) {
    desktop->Wait(kIdleWaitMicroseconds);
    if (!startPending || stopping_) continue;
    startPending = false;
    // The picture is being worked on (细化): a press or a toggle starts nothing and says why.
    if (pictureBusy_) {
      emit StartRefused();
      continue;
    }
    if (startAt) desktop->SetCursor(startAt->x, startAt->y);
    // The window asked for this start knowing of no run in progress: it is no press left over
    // from the run that just ended, which a stamp at that run's end would make it.
    if (startAsked) startPressedAt = desktop->UptimeMilliseconds() + 1;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      runPoints = points_;
      runSettings = settings_;
      runDelay = delayText_;
    }
    emit RunStarted();
    keys->GrabStopKey(true);
    moves_ = 0;
    drawingRun.OnHotkeyPress(readSettings, startPressedAt);
    keys->GrabStopKey(false);
    desktop->LeftButtonUp();
    desktop->HandOver();
    stopUnwinding = false;
    lastRunMoves_ = moves_.exchange(0);
    emit RunEnded();
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  desktop_ = nullptr;
  gSignalDesktop = nullptr;
  // The keys go before the desktop whose connection holds their grabs.
  keys.reset();
  desktop.reset();
}

}  // namespace quenlo
