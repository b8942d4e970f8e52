// TimedDesktop: a Desktop that passes every call on to another one and adds up, per drawing run,
// the time spent in each kind of call, for the drawing benchmark (Quenlo.exe --run-figures).
//
// A run begins at the cursor read of its begin report (GetCursor is called once per run) and
// ends with the latest call after it. The rest of a run's time, outside every desktop call, is
// the planner's and the drawing callbacks' own work.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/desktop.h"

namespace quenlo {

struct RunTimes {
  double runMs = 0;       // from the run's begin to its latest desktop call
  double inputMs = 0;     // cursor moves, presses and releases
  double handOverMs = 0;  // waiting for the target to read the input
  double pauseMs = 0;     // the pauses after the points
  double logMs = 0;       // writing the log
  std::int64_t moves = 0;
  double OwnMs() const { return runMs - inputMs - handOverMs - pauseMs - logMs; }
};

class TimedDesktop : public Desktop {
 public:
  explicit TimedDesktop(Desktop& inner) : inner_(inner) {}

  ScreenPoint GetCursor() override;
  void SetCursor(std::int32_t x, std::int32_t y) override;
  void LeftButtonDown() override;
  void LeftButtonUp() override;
  void HandOver() override;
  void LetInputThroughOwnWindows(bool through) override;
  std::uint32_t UptimeMilliseconds() override { return inner_.UptimeMilliseconds(); }
  void Wait(std::int64_t microseconds) override;
  void Poll(std::int64_t microseconds) override;
  void ReplaceLog(const std::string& text) override;
  void AppendLog(const std::string& piece) override;

  const std::vector<RunTimes>& Runs() const { return runs_; }
  // One line per run: "run MS input MS handover MS pause MS log MS own MS moves N".
  std::string Report() const;

 private:
  using Clock = std::chrono::steady_clock;
  // Times one call into `into` (when a run is open) and moves the open run's end.
  template <class Call>
  void Timed(double RunTimes::*into, Call&& call);

  Desktop& inner_;
  std::vector<RunTimes> runs_;
  Clock::time_point runStart_;
};

}  // namespace quenlo
