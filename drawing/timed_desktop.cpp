/*
 * Wraps another Desktop and times each forwarded call, adding the milliseconds into a field of the
 * latest RunTimes record. GetCursor opens a new record and its start instant. Every later call
 * adds its own time to its kind and moves that record's end. Calls made before the first GetCursor
 * are forwarded but not recorded.
 */
#include "drawing/timed_desktop.h"

#include <cstdio>

namespace quenlo {

template <class Call>
void TimedDesktop::Timed(double RunTimes::*into, Call&& call) {
  const Clock::time_point start = Clock::now();
  call();
  const Clock::time_point end = Clock::now();
  // No run open yet: the call was made but nothing is recorded.
  if (runs_.empty()) return;
  RunTimes& run = runs_.back();
  // With a null member pointer (LetInputThroughOwnWindows) the call only extends the run's end, so
  // its time falls into OwnMs.
  if (into) run.*into += std::chrono::duration<double, std::milli>(end - start).count();
  // Measured from the run's start to this call's end, so runMs covers the gaps between calls as
  // well.
  run.runMs = std::chrono::duration<double, std::milli>(end - runStart_).count();
}

ScreenPoint TimedDesktop::GetCursor() {
  // The record is opened before the read is timed, so this first cursor read counts as input time
  // of the new run.
  runs_.emplace_back();
  runStart_ = Clock::now();
  ScreenPoint cursor;
  Timed(&RunTimes::inputMs, [&] { cursor = inner_.GetCursor(); });
  return cursor;
}

void TimedDesktop::SetCursor(std::int32_t x, std::int32_t y) {
  Timed(&RunTimes::inputMs, [&] { inner_.SetCursor(x, y); });
  if (!runs_.empty()) ++runs_.back().moves;
}

void TimedDesktop::LeftButtonDown() {
  Timed(&RunTimes::inputMs, [&] { inner_.LeftButtonDown(); });
}

void TimedDesktop::LeftButtonUp() {
  Timed(&RunTimes::inputMs, [&] { inner_.LeftButtonUp(); });
}

void TimedDesktop::HandOver() {
  Timed(&RunTimes::handOverMs, [&] { inner_.HandOver(); });
}

void TimedDesktop::LetInputThroughOwnWindows(bool through) {
  Timed(nullptr, [&] { inner_.LetInputThroughOwnWindows(through); });
}

void TimedDesktop::Wait(std::int64_t microseconds) {
  Timed(&RunTimes::pauseMs, [&] { inner_.Wait(microseconds); });
}

void TimedDesktop::Poll(std::int64_t microseconds) {
  Timed(&RunTimes::pauseMs, [&] { inner_.Poll(microseconds); });
}

void TimedDesktop::ReplaceLog(const std::string& text) {
  Timed(&RunTimes::logMs, [&] { inner_.ReplaceLog(text); });
}

void TimedDesktop::AppendLog(const std::string& piece) {
  Timed(&RunTimes::logMs, [&] { inner_.AppendLog(piece); });
}

std::string TimedDesktop::Report() const {
  std::string report;
  for (const RunTimes& run : runs_) {
    char line[200];
    // snprintf truncates a line longer than the 200-byte buffer instead of overrunning it.
    std::snprintf(line, sizeof line,
                  "run %.1f input %.1f handover %.1f pause %.1f log %.1f own %.1f moves %lld\n",
                  run.runMs, run.inputMs, run.handOverMs, run.pauseMs, run.logMs, run.OwnMs(),
                  static_cast<long long>(run.moves));
    report += line;
  }
  return report;
}

}  // namespace quenlo
