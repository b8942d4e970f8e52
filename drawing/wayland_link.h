// WaylandLink: one client connection to a Wayland compositor, with the rules that every drawing
// route on Wayland keeps (each a fault otherwise):
//   - Our socket fills. libwayland drops the connection when a request finds its buffer full and
//     the socket takes nothing (EAGAIN). Flush polls for writing and goes on.
//   - Slow programs are disconnected. A compositor keeps a small buffer per client and drops a
//     client that reads too slowly: SpaceInput keeps inputs at least a gap apart by the wall
//     clock.
// It also waits: Dispatch for the connection's events within a limit, RoundTrip for the
// compositor to have handled everything sent before, WaitOrWake for a pause that a signal
// handler can end (Wake is async-signal-safe).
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
  WaylandLink() = default;
  ~WaylandLink();
  WaylandLink(const WaylandLink&) = delete;
  WaylandLink& operator=(const WaylandLink&) = delete;

  // `displayName` nullptr: $WAYLAND_DISPLAY. False, with `error` saying why, when no compositor
  // answers there or the wake pipe cannot be made.
  bool Connect(const char* displayName, std::string& error);
  wl_display* Display() const { return display_; }
  bool Connected();
  // Empty while the connection works.
  const std::string& Error() const { return error_; }

  void Flush();
  // Reads and dispatches what the connection has, waiting at most `microseconds` for it.
  void Dispatch(std::int64_t microseconds);
  // True when the compositor answered a wl_display.sync within `limitMicroseconds`.
  bool RoundTrip(std::int64_t limitMicroseconds);
  // Returns once `gapMicroseconds` have passed since the last input it let through.
  void SpaceInput(std::int64_t gapMicroseconds);
  // Pauses for `microseconds` while dispatching the connection; true when Wake ended it early.
  bool WaitOrWake(std::int64_t microseconds);
  // Async-signal-safe.
  void Wake() noexcept;

  static std::int64_t SteadyMicroseconds();

 private:
  void DrainWakePipe();

  wl_display* display_ = nullptr;
  std::string error_;
  int wakePipe_[2] = {-1, -1};
  std::int64_t lastInputAt_ = 0;
};

}  // namespace quenlo
