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
  planned_.valid = false;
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
    if (const auto count = countJob_.Take()) planned_ = {true, settings, *count};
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
  const DrawSettings settings = window_.ReadDrawSettings();
  return PlanSettings{ReadWholeNumberLeniently(settings.connectText), settings.orderIndex,
                      ReadWholeNumberLeniently(settings.nearestText),
                      settings.straightLines ? 1 : 0};
}

std::optional<MoveCount> RunFeedback::KeptCount(const PlanSettings& settings) const {
  if (planned_.valid && planned_.settings == settings) return planned_.count;
  return std::nullopt;
}

MoveCount RunFeedback::CountForRun() {
  const PlanSettings settings = CurrentPlanSettings();
  if (const auto kept = KeptCount(settings)) return *kept;
  countJob_.Abandon();
  if (const HWND window = window_.Handle()) KillTimer(window, kCountTimer);
  if (points_.size() <= kCountAtStartPoints) {
    const MoveCount count = CountMoves(points_, settings.connectOffset, settings.order,
                                       settings.nearestOffset, settings.straightLines);
    planned_ = {true, settings, count};
    return count;
  }
  MoveCount bound;
  bound.pointMoves = static_cast<std::int64_t>(points_.size());
  return bound;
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
  if (running_ || estimating_) {
    if (estimating_) SettingChanged();  // a change made while the sample was paused
    return;
  }
  // A thinning empties the point list before it rebuilds it: the estimate shown stays until
  // its end, which asks for a new one.
  if (window_.PictureOperationInProgress()) return;
  if (points_.size() > kMaxPlannedPoints) {
    window_.SetIllustrationNote(WideFromUtf8(TooManyPointsNote()));
    return;
  }
  const PlanSettings settings = CurrentPlanSettings();
  const auto count = KeptCount(settings);
  if (!count) {
    // Counted on the job's thread; its timer comes back here with the count.
    if (!(countJob_.Busy() && countJob_.Settings() == settings)) {
      countJob_.Start(points_, settings);
      SetTimer(window_.Handle(), kCountTimer, kCountPollMs, nullptr);
      window_.SetIllustrationNote(WideFromUtf8(EstimatePendingNote()));
    }
    return;
  }
  estimating_ = true;
  const std::int64_t moves = count->Total();
  const double cost = CostPerMove(Delay(), true);
  estimating_ = false;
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
  totalMoves_ = planned.Total();
  totalPauses_ = planned.pointMoves;
  costAtStart_ = CostPerMove(Delay(), false);
  running_ = true;
  movesAtStart_ = desktop_.CursorMoves();
  desktop_.MarkPauses();
  startTicks_ = GetTickCount();
  stopKeyRegistered_ = RegisterHotKey(window, kStopKeyId, 0, VK_ESCAPE) != 0;
  SetTimer(window, kProgressTimer, kProgressIntervalMs, nullptr);
  ShowProgress();
}

void RunFeedback::AfterRun() {
  if (!running_) return;
  running_ = false;
  const std::int64_t moves = desktop_.CursorMoves() - movesAtStart_;
  meter_.RecordRun(state_.pointDelay, moves,
                   static_cast<std::int64_t>(GetTickCount() - startTicks_));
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
  if (!running_ || !window) return;
  const std::int64_t done = desktop_.CursorMoves() - movesAtStart_;
  // The time left from the pauses' starts, so that a pause of minutes in progress does not
  // look like a run that slows down.
  const auto sinceStart = [this](DWORD ticks) {
    return static_cast<std::int64_t>(static_cast<std::int32_t>(ticks - startTicks_));
  };
  const std::int64_t remaining = RemainingMilliseconds(
      desktop_.PausesBegun(), totalPauses_, sinceStart(desktop_.FirstPauseBeganAt()),
      sinceStart(desktop_.LastPauseBeganAt()),
      static_cast<std::int64_t>(GetTickCount() - desktop_.LastPauseBeganAt()), costAtStart_);
  const std::string prefix = ProgressCaptionPrefix(done, totalMoves_, remaining);
  progress_.Show(window, WideFromUtf8(prefix));
}

}  // namespace quenlo
