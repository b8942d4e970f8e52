// TimedPump: lets a long computation on the GUI thread hand pending window messages to the
// window system by elapsed time rather than after every piece of work.
//
// The computation calls the TimedPump as often as it likes (after every row, say); the pump it
// wraps runs only when at least `interval` has passed since it last ran (or since the
// TimedPump was made), so a thousand cheap calls cost a thousand clock readings and one round
// trip to the window system, and the window still answers within about `interval`. The clock
// is a parameter so that tests can drive it; the default is std::chrono::steady_clock.
#pragma once

#include <chrono>
#include <functional>

namespace quenlo {

class TimedPump {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  TimedPump(std::function<void()> pump, std::chrono::steady_clock::duration interval,
            Clock clock = &std::chrono::steady_clock::now);

  // Runs the wrapped pump when the interval has passed; returns whether it ran.
  bool operator()();

 private:
  std::function<void()> pump_;
  std::chrono::steady_clock::duration interval_;
  Clock clock_;
  std::chrono::steady_clock::time_point lastPump_;
};

}  // namespace quenlo
