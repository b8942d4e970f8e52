#include "drawing/wayland_link.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace quenlo {

namespace {

// Negative pauses clamp to 0. For example, 1'500'000 microseconds gives {1 s, 500'000'000 ns}.
timespec Timespec(std::int64_t microseconds) {
  const std::int64_t us = std::max<std::int64_t>(microseconds, 0);
  return {static_cast<time_t>(us / 1'000'000), static_cast<long>(us % 1'000'000 * 1000)};
}

}  // namespace

std::int64_t WaylandLink::SteadyMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::uint32_t WaylandLink::SteadyMilliseconds() {
  // The cast keeps the low 32 bits, so the milliseconds wrap around.
  return static_cast<std::uint32_t>(SteadyMicroseconds() / 1000);
}

WaylandLink::~WaylandLink() {
  if (display_) wl_display_disconnect(display_);
}

bool WaylandLink::Connect(const char* displayName, std::string& error) {
  display_ = wl_display_connect(displayName);
  if (!display_) {
    // Names the display that was tried, falling back to the default socket name when neither the
    // argument nor the environment gives one.
    const char* shown = displayName ? displayName : std::getenv("WAYLAND_DISPLAY");
    error = std::string("cannot connect to the Wayland display '") + (shown ? shown : "wayland-0") +
            "': " + std::strerror(errno);
    return false;
  }
  return true;
}

bool WaylandLink::Connected() {
  if (!display_) return false;
  // A recorded error is sticky: once set, the link stays disconnected even if the display reports
  // nothing new.
  if (!error_.empty()) return false;
  const int code = wl_display_get_error(display_);
  if (code == 0) return true;
  error_ = code == EPROTO ? "a protocol error" : std::strerror(code);
  return false;
}

void WaylandLink::Flush() {
  std::int64_t giveUpAt = 0;
  while (Connected()) {
    if (wl_display_flush(display_) >= 0) return;
    if (errno != EAGAIN) {
      error_ = std::string("cannot send: ") + std::strerror(errno);
      return;
    }
    // The socket is full: the compositor reads it again soon, unless it hangs.
    const std::int64_t now = SteadyMicroseconds();
    // The stuck limit counts from the first EAGAIN of this flush, not from each retry.
    if (giveUpAt == 0) giveUpAt = now + kStuckLimitMicroseconds;
    if (now > giveUpAt) {
      error_ = "the compositor stopped reading our inputs";
      return;
    }
    pollfd writable = {wl_display_get_fd(display_), POLLOUT, 0};
    // Waits up to 100 ms for room in the socket, then tries the flush again. The loop also ends
    // when the connection breaks.
    poll(&writable, 1, 100);
  }
}

void WaylandLink::Dispatch(std::int64_t microseconds) {
  if (!Connected()) return;
  // prepare_read succeeds only with an empty event queue, so queued events are dispatched first.
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) return;
  }
  // Sends our own requests before sleeping, so the compositor can answer them within the wait.
  Flush();
  pollfd watched = {wl_display_get_fd(display_), POLLIN, 0};
  const timespec timeout = Timespec(microseconds);
  if (ppoll(&watched, 1, &timeout, nullptr) > 0 &&
      (watched.revents & (POLLIN | POLLHUP | POLLERR))) {
    // Each successful prepare_read is paired with exactly one read_events or cancel_read.
    wl_display_read_events(display_);
  } else {
    wl_display_cancel_read(display_);
  }
  wl_display_dispatch_pending(display_);
  // Records any error that reading or dispatching raised.
  Connected();
}

bool WaylandLink::RoundTrip(std::int64_t limitMicroseconds) {
  if (!Connected()) return false;
  bool done = false;
  wl_callback* callback = wl_display_sync(display_);
  // A static listener whose callback data is the local flag, so each round trip sets only its own
  // `done`.
  static const wl_callback_listener kDone = {
      [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
  wl_callback_add_listener(callback, &kDone, &done);
  DispatchUntil([&done] { return done; }, limitMicroseconds);
  // Destroyed whether or not the answer came, so a late reply finds no listener.
  wl_callback_destroy(callback);
  return done;
}

void WaylandLink::SpaceInput(std::int64_t gapMicroseconds) {
  // Loops because nanosleep can return early, for example on a signal. With gap 2000, last 10000
  // and now 10500, it sleeps 1500 microseconds.
  for (std::int64_t left; (left = lastInputAt_ + gapMicroseconds - SteadyMicroseconds()) > 0;) {
    const timespec pause = Timespec(left);
    nanosleep(&pause, nullptr);
  }
  lastInputAt_ = SteadyMicroseconds();
}

bool WaylandLink::WaitOrWake(std::int64_t microseconds, int wakeFd) {
  const std::int64_t deadline = SteadyMicroseconds() + std::max<std::int64_t>(microseconds, 0);
  bool first = true;
  for (;;) {
    const std::int64_t left = deadline - SteadyMicroseconds();
    // One pass even at no pause: the events that came meanwhile.
    if (left <= 0 && !first) return false;
    first = false;
    // A disconnected link keeps fd -1, which poll ignores, so the pause then watches only the wake
    // pipe.
    pollfd watched[2] = {{wakeFd, POLLIN, 0}, {-1, POLLIN, 0}};
    const bool connected = Connected();
    if (connected) {
      while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
      Flush();
      watched[1].fd = wl_display_get_fd(display_);
    }
    const timespec timeout = Timespec(left);
    const int ready = ppoll(watched, 2, &timeout, nullptr);
    if (connected) {
      if (ready > 0 && (watched[1].revents & (POLLIN | POLLHUP | POLLERR))) {
        wl_display_read_events(display_);
      } else {
        wl_display_cancel_read(display_);
      }
      wl_display_dispatch_pending(display_);
    }
    // Otherwise the loop goes on with the remaining time, since connection events can end ppoll
    // before the deadline.
    if (ready > 0 && (watched[0].revents & POLLIN)) return true;
  }
}

}  // namespace quenlo
