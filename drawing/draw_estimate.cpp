#include "drawing/draw_estimate.h"

#include <algorithm>
#include <cmath>

namespace quenlo {
namespace {

class MoveCounter : public DrawCallbacks {
 public:
  explicit MoveCounter(const std::atomic<bool>* stop) : stop_(stop) {}
  void OnRunEvent(std::int32_t, std::int32_t, std::int32_t) override {}
  void OnStrokeBegin(std::int32_t, std::int32_t, std::int32_t) override { ++count.strokeStarts; }
  std::int32_t OnPoint(std::int32_t, std::int32_t) override {
    ++count.pointMoves;
    return stop_ && stop_->load(std::memory_order_relaxed) ? 0 : 1;
  }
  void OnStrokeEnd(std::int32_t, std::int32_t, std::int32_t) override {}

  MoveCount count;

 private:
  const std::atomic<bool>* stop_;
};

std::string TwoDigits(std::int64_t value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

MoveCount CountMoves(const PointList& points, std::int32_t connectOffset, std::int32_t order,
                     std::int32_t nearestOffset, std::int32_t straightLines, PlannerEngine engine,
                     const std::atomic<bool>* stop) {
  MoveCounter counter(stop);
  PlanStrokes(points, connectOffset, order, nearestOffset, straightLines, counter, engine);
  return counter.count;
}

void MoveCostMeter::RecordRun(std::int32_t delay, std::int64_t moves, std::int64_t milliseconds) {
  if (moves < kMinMovesMeasured || milliseconds < 0) return;
  const double perMove = 1000.0 * static_cast<double>(milliseconds) / static_cast<double>(moves);
  runs_[delay] = perMove;
  const auto sample = samples_.find(delay);
  if (sample != samples_.end()) overhead_ = std::max(perMove - sample->second, 0.0);
}

void MoveCostMeter::RecordSample(std::int32_t delay, std::int32_t sampledDelay, std::int64_t pauses,
                                 double microseconds) {
  if (pauses <= 0 || microseconds < 0) return;
  const double perPause = microseconds / static_cast<double>(pauses);
  samples_[delay] = delay > sampledDelay
                        ? static_cast<double>(delay) + std::max(perPause - sampledDelay, 0.0)
                        : perPause;
}

std::int32_t MoveCostMeter::SampledDelay(std::int32_t delay) {
  return std::min(delay, kLongestSampledPause);
}

std::optional<double> MoveCostMeter::MicrosecondsPerMove(std::int32_t delay) const {
  if (const auto run = runs_.find(delay); run != runs_.end()) return run->second;
  if (const auto sample = samples_.find(delay); sample != samples_.end()) {
    return sample->second + overhead_;
  }
  return std::nullopt;
}

std::int64_t EstimateMilliseconds(std::int64_t moves, double microsecondsPerMove) {
  if (moves <= 0 || !(microsecondsPerMove > 0)) return 0;
  return static_cast<std::int64_t>(
      std::ceil(static_cast<double>(moves) * microsecondsPerMove / 1000.0));
}

std::int64_t RemainingMilliseconds(std::int64_t begun, std::int64_t total,
                                   std::int64_t firstBeganMilliseconds,
                                   std::int64_t lastBeganMilliseconds,
                                   std::int64_t sinceLastMilliseconds,
                                   double fallbackMicrosecondsPerPause) {
  double pace = std::max(fallbackMicrosecondsPerPause, 0.0) / 1000.0;  // milliseconds
  if (begun >= 2) {
    pace = static_cast<double>(
               std::max<std::int64_t>(lastBeganMilliseconds - firstBeganMilliseconds, 0)) /
           static_cast<double>(begun - 1);
  }
  const double notBegun = static_cast<double>(std::max<std::int64_t>(total - begun, 0));
  const double inProgress =
      begun > 0 ? std::max(pace - static_cast<double>(sinceLastMilliseconds), 0.0) : 0.0;
  return static_cast<std::int64_t>(std::ceil(notBegun * pace + inProgress));
}

std::string DurationText(std::int64_t milliseconds) {
  const std::int64_t seconds = std::max<std::int64_t>((milliseconds + 999) / 1000, 0);
  if (seconds < 60) return std::to_string(seconds) + "秒";
  if (seconds < 3600) return std::to_string(seconds / 60) + "分" + TwoDigits(seconds % 60) + "秒";
  return std::to_string(seconds / 3600) + "小时" + TwoDigits(seconds / 60 % 60) + "分";
}

std::string EstimateText(std::int64_t milliseconds) {
  return "预计用时 约" + DurationText(milliseconds);
}

std::string TooManyPointsNote() { return "预计用时 —— 点太多，不能作画"; }

std::string EstimatePendingNote() { return "预计用时 计算中…"; }

std::string ProgressCaptionPrefix(std::int64_t done, std::int64_t total,
                                  std::int64_t remainingMilliseconds) {
  const std::int64_t percent =
      total > 0 ? std::clamp<std::int64_t>(done * 100 / total, 0, 100) : 100;
  return std::to_string(percent) + "% 剩余约" + DurationText(remainingMilliseconds) + " - ";
}

}  // namespace quenlo
