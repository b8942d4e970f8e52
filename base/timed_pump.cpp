#include "base/timed_pump.h"

#include <utility>

namespace quenlo {

TimedPump::TimedPump(std::function<void()> pump, std::chrono::steady_clock::duration interval,
                     Clock clock)
    : pump_(std::move(pump)), interval_(interval), clock_(std::move(clock)), lastPump_(clock_()) {}

bool TimedPump::operator()() {
  const auto now = clock_();
  if (now - lastPump_ < interval_) return false;
  if (pump_) pump_();
  // Measured after the pump: time spent in the handlers it ran is not counted as work time,
  // so a slow handler does not make every following call pump again.
  lastPump_ = clock_();
  return true;
}

}  // namespace quenlo
