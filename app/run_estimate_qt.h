// RunEstimateQt: the Linux window's estimate of the drawing time ("预计用时 约1分05秒"), shown
// at the foot of the decorative picture as the Windows window shows it.
//
// The estimate is the plan's move count at the main window's drawing settings, counted off the
// window's thread (PlannedMoves, polled every kCountPollMs; the note reads "计算中…" until the
// count is there, from start-up on), times the cost of one move at the delay: measured over the
// last run at that delay (RunEnded) or, before any, over a short sample of pauses of at most
// MoveCostMeter::kLongestSampledPause each, scaled to the delay. A new picture is counted at
// once (the count of the old one abandoned); a changed setting a moment later (kSettleMs), and a
// change of the delay alone keeps the count. During a run and a thinning (`paused`) the note
// stays as it is, and the next look comes after them.
//
// `points`, `controls` and `paused` are the window's and must outlive this object; its
// destructor abandons a count in progress.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "app/planned_moves.h"
#include "app/settings.h"
#include "drawing/draw_estimate.h"
#include "imaging/picture.h"

namespace quenlo {

class RunEstimateQt : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSettleMs = 300;
  static constexpr int kCountPollMs = 50;

  RunEstimateQt(const PointList& points, const Settings& controls, std::function<bool()> paused,
                QObject* parent = nullptr);

  void PictureChanged();
  void SettingChanged();
  // The run's total at its start (PlannedMoves::ForRun).
  MoveCount CountForRun();
  // A run at `delay` made `moves` moves in `milliseconds`: the cost of a move from now on.
  void RunEnded(std::int32_t delay, std::int64_t moves, std::int64_t milliseconds);
  // The cost of a move at `delay` in microseconds, measured or sampled.
  double CostPerMove(std::int32_t delay);

 signals:
  void NoteChanged(const QString& note);

 private:
  PlanSettings CurrentPlanSettings() const;
  void ShowEstimate();
  void OnCountPoll();

  const PointList& points_;
  const Settings& controls_;
  std::function<bool()> paused_;
  MoveCostMeter meter_;
  PlannedMoves planned_;
  QTimer settleTimer_;
  QTimer countPollTimer_;
};

}  // namespace quenlo
