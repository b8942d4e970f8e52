#include "app/drawing_worker_qt.h"

#include <memory>

#include "drawing/desktop_x11.h"
#include "drawing/global_keys_x11.h"

namespace quenlo {
namespace {

// How long the thread's wait lasts between looks at a start or a stop asked for; a press or
// InterruptWait ends it sooner.
constexpr std::int64_t kIdleWaitMicroseconds = 200'000;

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
  DrawingRun drawingRun(*desktop, state, runPoints, keys->HotkeyName(),
                        [&runDelay] { return runDelay; });
  drawingRun.SetScreen(desktop.get(), true);
  // The log is shown a few times a second during a run; the progress follows it, read on this
  // thread from the desktop's count of moves.
  std::int64_t movesBefore = 0;
  bool drawing = false;
  X11Desktop* const runDesktop = desktop.get();
  desktop->SetLogSink([&, this](const std::string& text, bool replace) {
    if (drawing) moves_ = runDesktop->CursorMoves() - movesBefore;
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
    movesBefore = desktop->CursorMoves();
    drawing = true;
    drawingRun.OnHotkeyPress(readSettings, startPressedAt);
    keys->GrabStopKey(false);
    desktop->LeftButtonUp();
    desktop->HandOver();
    drawing = false;
    lastRunMoves_ = desktop->CursorMoves() - movesBefore;
    moves_ = 0;
    emit RunEnded();
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  desktop_ = nullptr;
  // The keys go before the desktop whose connection holds their grabs.
  keys.reset();
  desktop.reset();
}

}  // namespace quenlo
