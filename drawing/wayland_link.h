// WaylandLink: one client connection to a Wayland compositor, with the rules that every drawing
// route on Wayland keeps (each a fault otherwise):
//   - Our socket fills. libwayland drops the connection when a request finds its buffer full and
//     the socket takes nothing (EAGAIN). Flush polls for writing and goes on.
//   - Slow programs are disconnected. A compositor keeps a small buffer per client and drops a
//     client that reads too slowly: SpaceInput keeps inputs at least a gap apart by the wall
//     clock.
// A compositor that takes nothing of ours for kStuckLimitMicroseconds counts as gone. It also
// waits: Dispatch for the connection's events within a limit, RoundTrip for the compositor to
// have handled everything sent before, WaitOrWake for a pause that a signal handler can end
// through a pipe of the caller's (LinuxDesktop's).
//
// Errors: Connect returns false with a reason. Afterwards no call reports failure; when the
// connection breaks, Connected() turns false and Error() says why.
#pragma once

#include <cstdint>
#include <string>

struct wl_display;

namespace quenlo {

class WaylandLink {
 public:
  static constexpr std::int64_t kStuckLimitMicroseconds = 5'000'000;

  WaylandLink() = default;
  ~WaylandLink();
  WaylandLink(const WaylandLink&) = delete;
  WaylandLink& operator=(const WaylandLink&) = delete;

  // `displayName` nullptr: $WAYLAND_DISPLAY. False, with `error` saying why, when no compositor
  // answers there.
  bool Connect(const char* displayName, std::string& error);
  wl_display* Display() const { return display_; }
  bool Connected();
  // Empty while the connection works.
  const std::string& Error() const { return error_; }

  void Flush();
  // Reads and dispatches what the connection has, waiting at most `microseconds` for it.
  void Dispatch(std::int64_t microseconds);
  // Dispatches until `done()` holds, the connection breaks or `limitMicroseconds` have passed;
  // returns done(). A `done` that never holds makes a pause that keeps the connection read.
  template <typename Done>
  bool DispatchUntil(Done done, std::int64_t limitMicroseconds);
  // True when the compositor answered a wl_display.sync within `limitMicroseconds`.
  bool RoundTrip(std::int64_t limitMicroseconds);
  // Returns once `gapMicroseconds` have passed since the last input it let through.
  void SpaceInput(std::int64_t gapMicroseconds);
  // Pauses for `microseconds` while dispatching the connection; true, at once, when `wakeFd`
  // is readable (it is not read here).
  bool WaitOrWake(std::int64_t microseconds, int wakeFd);

  static std::int64_t SteadyMicroseconds();
  // The same clock in milliseconds, wrapping, for the time stamps of inputs.
  static std::uint32_t SteadyMilliseconds();

 private:
  wl_display* display_ = nullptr;
  std::string error_;
  std::int64_t lastInputAt_ = 0;
};

template <typename Done>
bool WaylandLink::DispatchUntil(Done done, std::int64_t limitMicroseconds) {
  const std::int64_t limit = SteadyMicroseconds() + limitMicroseconds;
  while (!done() && Connected() && SteadyMicroseconds() < limit) {
    Dispatch(limit - SteadyMicroseconds());
  }
  return done();
}

}  // namespace quenlo
