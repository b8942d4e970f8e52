#include "app/run_feedback_win.h"

#include "app/main_window_win.h"
#include "base/whole_number.h"
#include "drawing/precision_timer_win.h"

namespace quenlo {
namespace {

// A pause sample: this many pauses, or fewer when they take longer than kSampleLimitUs.
constexpr int kSamplePauses = 20;
constexpr double kSampleLimitUs = 50000.0;

double MicrosecondsSince(const LARGE_INTEGER& start, const LARGE_INTEGER& frequency) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return 1e6 * static_cast<double>(now.QuadPart - start.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

}  // namespace

RunFeedback::RunFeedback(MainWindow& window, WindowsDesktop& desktop, const DrawingState& state,
                         const PointList& points)
    : window_(window), desktop_(desktop), state_(state), points_(points) {}

RunFeedback::~RunFeedback() {
  if (const HWND window = window_.Handle()) {
    KillTimer(window, kEstimateTimer);
    KillTimer(window, kProgressTimer);
    KillTimer(window, kCountTimer);
    if (stopKeyRegistered_) UnregisterHotKey(window, kStopKeyId);
  }
}

void RunFeedback::PictureChanged() {
  schedule_.PictureChanged();
  countJob_.Abandon();
  // No keystrokes to wait out: the count starts now (on its own thread), so that the note is
  // never blank or stale, at start-up neither.
  if (const HWND window = window_.Handle()) KillTimer(window, kEstimateTimer);
  ShowEstimate();
}

void RunFeedback::SettingChanged() {
  if (const HWND window = window_.Handle())
    SetTimer(window, kEstimateTimer, kEstimateDelayMs, nullptr);
}

bool RunFeedback::OnTimer(UINT_PTR id) {
  if (id == kEstimateTimer) {
    KillTimer(window_.Handle(), kEstimateTimer);
    ShowEstimate();
    return true;
  }
  if (id == kCountTimer) {
    if (!countJob_.Done()) return true;
    KillTimer(window_.Handle(), kCountTimer);
    const PlanSettings settings = countJob_.Settings();
    if (const auto count = countJob_.Take()) schedule_.Keep(settings, *count);
    ShowEstimate();
    return true;
  }
  if (id == kProgressTimer) {
    ShowProgress();
    return true;
  }
  return false;
}

PlanSettings RunFeedback::CurrentPlanSettings() const {
  return PlanSettingsOf(window_.ReadDrawSettings());
}

MoveCount RunFeedback::CountForRun() {
  const PlanSettings settings = CurrentPlanSettings();
  if (!schedule_.KeptCount(settings)) {
    countJob_.Abandon();
    if (const HWND window = window_.Handle()) KillTimer(window, kCountTimer);
  }
  return schedule_.CountForRun(points_, settings);
}

RunCounts RunFeedback::Counts() const {
  return RunCounts{desktop_.CursorMoves(), desktop_.PausesBegun(), desktop_.FirstPauseBeganAt(),
                   desktop_.LastPauseBeganAt()};
}

std::int32_t RunFeedback::Delay() const {
  return ReadWholeNumberLeniently(window_.ControlText(kFormDelayBox));
}

double RunFeedback::CostPerMove(std::int32_t delay, bool mayMeasure) {
  if (const auto measured = meter_.MicrosecondsPerMove(delay)) return *measured;
  const double unmeasured = delay > 0 ? static_cast<double>(delay) : 0.0;
  if (!mayMeasure) return unmeasured;
  // A sample of pauses on a timer of our own. The pauses let messages through, so a run may
  // start (and end) inside the sample: its time says nothing about a pause then.
  PrecisionTimer timer;
  const int runsBefore = runsStarted_;
  LARGE_INTEGER frequency, start;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  int pauses = 0;
  double elapsed = 0;
  // A long pause is sampled as a short one and scaled: the window must not wait for it.
  const std::int32_t sampled = MoveCostMeter::SampledDelay(delay);
  do {
    timer.Wait(sampled);
    ++pauses;
    elapsed = MicrosecondsSince(start, frequency);
  } while (pauses < kSamplePauses && elapsed < kSampleLimitUs);
  if (runsStarted_ != runsBefore) return meter_.MicrosecondsPerMove(delay).value_or(unmeasured);
  meter_.RecordSample(delay, sampled, pauses, elapsed);
  return *meter_.MicrosecondsPerMove(delay);
}

void RunFeedback::ShowEstimate() {
  const PlanSettings settings = CurrentPlanSettings();
  switch (schedule_.Next(points_.size(), settings, window_.PictureOperationInProgress())) {
    case EstimateSchedule::Step::kKeepNote:
      return;
    case EstimateSchedule::Step::kAskAgain:
      SettingChanged();
      return;
    case EstimateSchedule::Step::kTooManyPoints:
      window_.SetIllustrationNote(WideFromUtf8(TooManyPointsNote()));
      return;
    case EstimateSchedule::Step::kCount:
      // Counted on the job's thread; its timer comes back here with the count.
      if (!(countJob_.Busy() && countJob_.Settings() == settings)) {
        countJob_.Start(points_, settings);
        SetTimer(window_.Handle(), kCountTimer, kCountPollMs, nullptr);
        window_.SetIllustrationNote(WideFromUtf8(EstimatePendingNote()));
      }
      return;
    case EstimateSchedule::Step::kEstimate:
      break;
  }
  const std::int64_t moves = schedule_.KeptCount(settings)->Total();
  schedule_.SetSampling(true);
  const double cost = CostPerMove(Delay(), true);
  schedule_.SetSampling(false);
  window_.SetIllustrationNote(WideFromUtf8(EstimateText(EstimateMilliseconds(moves, cost))));
}

void RunFeedback::BeforeRun() {
  const HWND window = window_.Handle();
  if (!window) return;
  ++runsStarted_;
  KillTimer(window, kEstimateTimer);
  // Counting the plan may run out of memory and throw: the run is marked only once it has
  // its total, so that a failed start leaves no run behind that never ends.
  const MoveCount planned = CountForRun();
  const double cost = CostPerMove(Delay(), false);
  schedule_.SetRunning(true);
  desktop_.MarkPauses();
  run_.Start(planned, cost, desktop_.CursorMoves(), GetTickCount());
  stopKeyRegistered_ = RegisterHotKey(window, kStopKeyId, 0, VK_ESCAPE) != 0;
  SetTimer(window, kProgressTimer, kProgressIntervalMs, nullptr);
  ShowProgress();
}

void RunFeedback::AfterRun() {
  if (!schedule_.Running()) return;
  schedule_.SetRunning(false);
  meter_.RecordRun(state_.pointDelay, run_.MovesDone(desktop_.CursorMoves()),
                   run_.Elapsed(GetTickCount()));
  const HWND window = window_.Handle();
  if (!window) return;  // closed during the run: nothing left to restore
  KillTimer(window, kProgressTimer);
  if (stopKeyRegistered_) UnregisterHotKey(window, kStopKeyId);
  stopKeyRegistered_ = false;
  progress_.Restore();
  SettingChanged();  // the run measured the cost of a move; the plan is the same
}

void RunFeedback::ShowProgress() {
  const HWND window = window_.Handle();
  if (!schedule_.Running() || !window) return;
  progress_.Show(window, WideFromUtf8(run_.CaptionPrefix(Counts(), GetTickCount())));
}

}  // namespace quenlo
