#include "base/timed_pump.h"

#include <gtest/gtest.h>

namespace quenlo {
namespace {

using std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

// A clock that the test moves by hand.
struct ManualClock {
  TimePoint now{};
  TimedPump::Clock Reader() {
    return [this] { return now; };
  }
};

TEST(TimedPump, PumpsOnlyOnceTheIntervalHasPassed) {
  ManualClock clock;
  int pumps = 0;
  TimedPump pump([&] { ++pumps; }, milliseconds(10), clock.Reader());

  // Many calls within the interval: no pump, however many rows they stand for.
  for (int call = 0; call < 1000; ++call) EXPECT_FALSE(pump());
  clock.now += milliseconds(9);
  EXPECT_FALSE(pump());
  clock.now += milliseconds(1);
  EXPECT_TRUE(pump());
  EXPECT_EQ(pumps, 1);
  // The interval counts again from that pump.
  clock.now += milliseconds(5);
  EXPECT_FALSE(pump());
  clock.now += milliseconds(30);
  EXPECT_TRUE(pump());
  EXPECT_EQ(pumps, 2);
}

TEST(TimedPump, TimeSpentInsideThePumpIsNotWorkTime) {
  ManualClock clock;
  int pumps = 0;
  // The handlers that the pump runs take 50 ms, longer than the interval.
  TimedPump pump(
      [&] {
        ++pumps;
        clock.now += milliseconds(50);
      },
      milliseconds(10), clock.Reader());
  clock.now += milliseconds(10);
  EXPECT_TRUE(pump());
  EXPECT_FALSE(pump());  // not again at once: the work has had no time since
  EXPECT_EQ(pumps, 1);
}

}  // namespace
}  // namespace quenlo
