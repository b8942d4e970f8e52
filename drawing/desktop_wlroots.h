// WlrootsDesktop: the Desktop and the Screen of a drawing run on a Wayland compositor built on
// wlroots (sway, river, labwc, wayfire, Hyprland), as a native Wayland client.
//
// Input goes through a virtual pointer of our own (zwlr_virtual_pointer_v1): absolute motion in
// the extent of the compositor's outputs (the bounding box of them all, one unit a pixel at
// scale 1), the left button (BTN_LEFT), a frame after each. The screen is read back with
// wlr-screencopy (capture_output_region into a wl_shm buffer, XRGB/ARGB/XBGR/ABGR 8888, flipped
// when the frame says y_invert); a read waits for the compositor's next frame. An area must lie
// on one output at scale 1, else Read fails. A compositor without a cursor plane (headless
// sway, some virtual machines) paints the cursor into every frame, also the captured ones: the
// pixel under the pointer is then the cursor's, and pacing on the screen would take the cursor
// for the target's ink and send the next move too early (Chromium merged moves so). There,
// targets must hide the cursor (the test pages do: CSS cursor: none). HandOver is a round trip
// (wl_display.sync): the compositor has then passed the input on to the window under the
// pointer.
//
// Wayland gives a client no global pointer position: GetCursor returns the last position set
// here (the middle of the outputs before the first SetCursor).
//
// Three rules, each a fault otherwise:
//   - Warm-up. A virtual pointer on a seat that had no pointer changes the seat's capabilities,
//     and each program binds its wl_pointer a round trip later: inputs before that are lost (the
//     first ~100 moves, a press among them). Open creates the device, waits until the seat says
//     it has a pointer, and then kWarmUpMicroseconds more; when the seat had a pointer already
//     (a real mouse), the programs have theirs and no wait is needed. Measured with Chromium
//     under headless sway: without the wait an unpaced run lost 70 of the built-in picture's
//     3,445 pixels at its start; with it none.
//   - Our socket fills. libwayland drops the connection when a request finds its buffer full
//     and the socket takes nothing (EAGAIN). Every input is flushed at once, and a flush that
//     meets EAGAIN polls for writing and goes on, so the buffer never fills.
//   - Slow programs are disconnected. The compositor keeps a small buffer for each client and
//     drops a client that does not read fast enough: a burst of moves faster than a program
//     reads ends that program (GTK: "Lost connection to Wayland compositor"). Inputs are spaced
//     by the wall clock, at least EventGapMicroseconds() apart (kDefaultEventGapMicroseconds,
//     or $QUENLO_WLROOTS_EVENT_GAP_US, which the benchmark sets to measure the bound).
//     Measured with Chromium under headless sway 1.7, bursts of 37,551 moves with nothing
//     waiting for the screen: without a gap (169 us a move) sway dropped the page; gaps of 50,
//     100 and 200 us (336 to 1011 us a move with the round trips) kept it, every move drawn.
//     The default stays at 200 us, what GTK programs were found to need.
//
// Wait sleeps in ppoll on the Wayland connection and a self-pipe, dispatching the connection's
// events. There are no global keys on Wayland: a run is stopped by a signal or by the window.
//
// Ending a run from a signal (SIGINT, SIGTERM), as X11Desktop:
//   - InterruptWait() ends the pause in progress; that Wait then calls the interrupt handler in
//     the ordinary context, where the run stops and LeftButtonUp() is called.
//   - EmergencyRelease() writes a prepared release and frame of a second virtual pointer, on a
//     second connection kept for this alone, with one send(2). A release from any pointer of
//     the seat lifts the seat's button (sway counts presses per seat). As on X11, a press still
//     on its way over the first connection could come after it: a signal during LeftButtonDown
//     waits 50 ms first. The second connection is spent afterwards.
//   Both are async-signal-safe and thread-safe; nothing else here is.
//   A held button when the client goes away (sway 1.7, tried under headless sway with Chromium:
//   a press held, the client killed with SIGKILL, then another virtual pointer moved over the
//   page): the page draws nothing, so the button is not left down; sway lets go of a virtual
//   pointer's buttons with the device. While the client lives, another pointer's moves do draw:
//   the seat holds the button for every pointer, which is why the release on the second
//   connection works (tried: after EmergencyRelease, with the client still there, another
//   pointer's moves draw nothing). Other wlroots compositors were not tried.
//
// Errors: Open returns nullptr with a reason, naming the desktops this route serves, when there
// is no Wayland display or the compositor lacks the virtual pointer, screencopy, wl_shm, a seat
// or an output. Afterwards no call reports failure; when the connection breaks (the compositor
// went away or dropped us), inputs do nothing, the next Wait calls the interrupt handler once so
// that the run stops, and ConnectionError() says why.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/desktop_linux.h"
#include "drawing/wayland_link.h"

namespace quenlo {

class WlrootsDesktop : public LinuxDesktop {
 public:
  static constexpr std::int64_t kWarmUpMicroseconds = 300'000;
  static constexpr std::int64_t kDefaultEventGapMicroseconds = 200;
  // What a route that cannot start says it serves.
  static constexpr const char* kServes =
      "the wlroots route serves wlroots compositors: sway, river, labwc, wayfire, Hyprland";

  // Connects to `displayName` (nullptr: $WAYLAND_DISPLAY) and readies the virtual pointer (the
  // warm-up). nullptr, with `error` saying why, when it cannot.
  static std::unique_ptr<WlrootsDesktop> Open(const char* displayName, std::string& error);
  // True when the compositor of `displayName` offers the virtual pointer (a quick look at its
  // globals, for choosing a route); `kdeFakeInput` tells whether it offers KDE's fake input.
  static bool Probe(const char* displayName, bool& virtualPointer, bool& kdeFakeInput);
  // Releases the button when a press is still held, and disconnects.
  ~WlrootsDesktop() override;
  WlrootsDesktop(const WlrootsDesktop&) = delete;
  WlrootsDesktop& operator=(const WlrootsDesktop&) = delete;

  // Desktop
  ScreenPoint GetCursor() override;
  void SetCursor(std::int32_t x, std::int32_t y) override;
  void LeftButtonDown() override;
  // Always sends the release, also when the button is not known to be down.
  void LeftButtonUp() override;
  void HandOver() override;
  std::uint32_t UptimeMilliseconds() override;
  void Wait(std::int64_t microseconds) override;

  // Screen
  bool Read(const ScreenRect& area, std::vector<ColourValue>& pixels) override;
  std::int64_t NowMicroseconds() override;

  bool ButtonDown() const { return buttonDown_.load(); }
  std::int64_t CursorMoves() const { return cursorMoves_; }
  // The bounding box of the outputs.
  ScreenRect Bounds() const { return bounds_; }
  std::int64_t EventGapMicroseconds() const { return eventGap_; }
  // Empty while the connection works.
  const std::string& ConnectionError() const { return link_.Error(); }

  // Async-signal-safe (see above), as InterruptWait (desktop_linux.h).
  void EmergencyRelease() noexcept override;

  struct Globals;  // the compositor's objects (desktop_wlroots.cpp)

 private:
  WlrootsDesktop();
  void Button(bool down);

  // The connection keeps the second and third rules (wayland_link.h).
  WaylandLink link_;
  std::unique_ptr<Globals> globals_;
  ScreenRect bounds_;
  ScreenPoint cursor_;
  std::int64_t eventGap_ = kDefaultEventGapMicroseconds;
  bool lossReported_ = false;

  WaylandLink emergencyLink_;
  int emergencySocket_ = -1;
  std::uint32_t releaseRequest_[7] = {};  // button(time, BTN_LEFT, released), frame
  std::atomic<bool> emergencySent_{false};
  std::atomic<bool> buttonDown_{false};
  std::atomic<bool> pressInFlight_{false};

  std::int64_t cursorMoves_ = 0;
};

}  // namespace quenlo
