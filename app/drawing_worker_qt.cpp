#include "app/drawing_worker_qt.h"

#include <memory>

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

}  // namespace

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
  desktop->SetKeyHandler([&](X11KeySym key, std::uint32_t pressedAt) {
    const GlobalKey which = keys->Which(key);
    if (which == GlobalKey::kOther) return;
    if (drawingRun.RunInProgress()) {
      // The hotkey's press toggles the run off; Esc is a stop only.
      if (state.isDrawing != 0) drawingRun.OnHotkeyPress(readSettings, pressedAt);
    } else if (which == GlobalKey::kHotkey && pictureBusy_) {
      emit StartRefused();
    } else if (which == GlobalKey::kHotkey) {
      startPending = true;
      startPressedAt = pressedAt;
    }
  });
  desktop->SetInterruptHandler([&] {
    if (!stopping_) return;
    drawingRun.OnMainWindowClosing();
    runDesktop->LeftButtonUp();
  });

  while (!stopping_) {
    desktop->Wait(kIdleWaitMicroseconds);
    if (!startPending || stopping_) continue;
    startPending = false;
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
    lastRunMoves_ = moves_.exchange(0);
    emit RunEnded();
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  desktop_ = nullptr;
  // The keys go before the desktop whose connection holds their grabs.
  keys.reset();
  desktop.reset();
}

}  // namespace quenlo
