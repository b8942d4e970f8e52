#include "app/run_estimate_qt.h"

#include <chrono>
#include <thread>

#include "base/whole_number.h"
#include "drawing/stroke_planner.h"  // kMaxPlannedPoints

namespace quenlo {
namespace {

// A pause sample: this many pauses, or fewer once they took longer than kSampleLimitUs.
constexpr int kSamplePauses = 20;
constexpr double kSampleLimitUs = 50000.0;

}  // namespace

RunEstimateQt::RunEstimateQt(const PointList& points, const Settings& controls,
                             std::function<bool()> paused, QObject* parent)
    : QObject(parent), points_(points), controls_(controls), paused_(std::move(paused)) {
  settleTimer_.setSingleShot(true);
  settleTimer_.setInterval(kSettleMs);
  connect(&settleTimer_, &QTimer::timeout, this, &RunEstimateQt::ShowEstimate);
  countPollTimer_.setInterval(kCountPollMs);
  connect(&countPollTimer_, &QTimer::timeout, this, &RunEstimateQt::OnCountPoll);
}

void RunEstimateQt::PictureChanged() {
  planned_.Forget();
  countPollTimer_.stop();
  // No keystrokes to wait out: the count starts now, so that the note is never stale.
  settleTimer_.stop();
  ShowEstimate();
}

void RunEstimateQt::SettingChanged() { settleTimer_.start(); }

PlanSettings RunEstimateQt::CurrentPlanSettings() const {
  return PlanSettings{ReadWholeNumberLeniently(controls_.connectOffset), controls_.orderIndex,
                      ReadWholeNumberLeniently(controls_.nearestOffset),
                      controls_.straightLines ? 1 : 0};
}

void RunEstimateQt::OnCountPoll() {
  if (!planned_.Collect()) return;
  countPollTimer_.stop();
  ShowEstimate();
}

double RunEstimateQt::CostPerMove(std::int32_t delay) {
  if (const auto measured = meter_.MicrosecondsPerMove(delay)) return *measured;
  // A sample of pauses as the run's desktop makes them (a sleep in the kernel); a long pause is
  // sampled as a short one and scaled, so that the window does not wait for it.
  const std::int32_t sampled = MoveCostMeter::SampledDelay(delay);
  const auto start = std::chrono::steady_clock::now();
  int pauses = 0;
  double elapsed = 0;
  do {
    std::this_thread::sleep_for(std::chrono::microseconds(std::max(sampled, 0)));
    ++pauses;
    elapsed =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  } while (pauses < kSamplePauses && elapsed < kSampleLimitUs);
  meter_.RecordSample(delay, sampled, pauses, elapsed);
  return meter_.MicrosecondsPerMove(delay).value_or(delay > 0 ? delay : 0.0);
}

void RunEstimateQt::ShowEstimate() {
  // A thinning empties the point list before it rebuilds it, and a run measures: the note
  // shown stays until their end, which asks for a new one.
  if (paused_ && paused_()) return;
  if (points_.size() > kMaxPlannedPoints) {
    emit NoteChanged(QString::fromStdString(TooManyPointsNote()));
    return;
  }
  const PlanSettings settings = CurrentPlanSettings();
  if (planned_.Request(points_, settings)) {
    if (!countPollTimer_.isActive()) countPollTimer_.start();
    emit NoteChanged(QString::fromStdString(EstimatePendingNote()));
    return;
  }
  const double cost = CostPerMove(ReadWholeNumberLeniently(controls_.delay));
  emit NoteChanged(QString::fromStdString(
      EstimateText(EstimateMilliseconds(planned_.Kept(settings)->Total(), cost))));
}

MoveCount RunEstimateQt::CountForRun() {
  settleTimer_.stop();
  countPollTimer_.stop();
  return planned_.ForRun(points_, CurrentPlanSettings());
}

void RunEstimateQt::RunEnded(std::int32_t delay, std::int64_t moves, std::int64_t milliseconds) {
  meter_.RecordRun(delay, moves, milliseconds);
  // The plan is the same; the cost of a move is measured now.
  settleTimer_.start();
}

}  // namespace quenlo
