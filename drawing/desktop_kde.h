// KdeDesktop: the Desktop and the Screen of a drawing run on KDE Plasma's compositor, KWin, as a
// native Wayland client.
//
// Input goes through KWin's fake input (org_kde_kwin_fake_input, version 3 or later): after
// authenticate, absolute motion in KWin's global coordinates (one unit a pixel at scale 1) and
// the left button (BTN_LEFT). The screen is read back with KWin's D-Bus call
// org.kde.KWin.ScreenShot2 (kwin_screenshot.h), 30 to 100 ms a read: pacing on the screen is
// slow here (about 50 points a second paced into Chromium, 800 to 1,000 as fast strokes).
// HandOver is a round trip (wl_display.sync).
//
// Permission. KWin offers both only to programs that one of its desktop files allows: a file in
// an applications folder ($XDG_DATA_HOME/applications, usually ~/.local/share/applications, or
// one of $XDG_DATA_DIRS) whose Exec names this program by its absolute path (KWin compares it
// with /proc/<pid>/exe) and which lists
//   X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
//   X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
// The build writes such files for its programs (app/resources/quenlo.desktop.in, configured into
// the build's share/applications folder); a user copies them to ~/.local/share/applications.
// Without one, KWin hides the fake input and Open says so.
//
// The rules of the wlroots route hold here too (wayland_link.h): the warm-up (the fake input
// device gives a seat without a pointer one, and programs bind theirs a round trip later: Open
// waits until the seat has a pointer, then kWarmUpMicroseconds more), our socket's back-pressure,
// and inputs spaced by the wall clock at least EventGapMicroseconds() apart
// (kDefaultEventGapMicroseconds, or $QUENLO_KDE_EVENT_GAP_US).
//
// Wayland gives a client no global pointer position: GetCursor returns the last position set
// here (the middle of the outputs before the first SetCursor). There are no global keys.
//
// A button left down by an instance that was killed (KWin keeps it down for the seat, tried
// under kwin_wayland 5.27 with SIGKILL mid-stroke: the next run's first stroke was lost) is
// lifted by a release that Open sends.
//
// Ending a run from a signal, as WlrootsDesktop: InterruptWait() (LinuxDesktop's) ends the pause
// in progress and the interrupt handler runs in the ordinary context; EmergencyRelease() writes
// a prepared release of a second fake input device, on a second connection kept for this alone,
// with one send(2) (KWin keeps one button state for the seat, whichever device pressed). Both
// are async-signal-safe.
//
// Errors: Open returns nullptr with a reason, naming the desktops this route serves, when there
// is no Wayland display, KWin does not offer the fake input to us (not KDE, or no desktop file),
// the session bus or KWin's screenshot cannot be reached, or there is no seat or output.
// Afterwards no call reports failure: a broken connection makes inputs do nothing, the next Wait
// calls the interrupt handler once, and ConnectionError() says why; a failed read is a false
// Read, with LastReadError() saying why.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/desktop_linux.h"
#include "drawing/kwin_screenshot.h"
#include "drawing/wayland_link.h"

namespace quenlo {

class KdeDesktop : public LinuxDesktop {
 public:
  static constexpr std::int64_t kWarmUpMicroseconds = 300'000;
  static constexpr std::int64_t kDefaultEventGapMicroseconds = 200;
  static constexpr const char* kServes = "the kde route serves KDE Plasma (KWin) on Wayland";

  // Connects to `displayName` (nullptr: $WAYLAND_DISPLAY) and to the session bus, readies the
  // fake input (the warm-up) and tries one screen read. nullptr, with `error` saying why.
  static std::unique_ptr<KdeDesktop> Open(const char* displayName, std::string& error);
  // Releases the button when a press is still held, and disconnects.
  ~KdeDesktop() override;
  KdeDesktop(const KdeDesktop&) = delete;
  KdeDesktop& operator=(const KdeDesktop&) = delete;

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
  ScreenRect Bounds() const { return bounds_; }
  std::int64_t EventGapMicroseconds() const { return eventGap_; }
  const std::string& ConnectionError() const { return link_.Error(); }
  const std::string& LastReadError() const { return lastReadError_; }

  // Async-signal-safe (see above).
  void EmergencyRelease() noexcept override;

  struct Globals;  // the compositor's objects (desktop_kde.cpp)

 private:
  KdeDesktop();
  void Button(bool down);
  bool OpenEmergencyRelease(const char* displayName);

  WaylandLink link_;
  std::unique_ptr<Globals> globals_;
  KwinScreenshot screenshot_;
  ScreenRect bounds_;
  ScreenPoint cursor_;
  std::int64_t eventGap_ = kDefaultEventGapMicroseconds;
  bool lossReported_ = false;
  std::string lastReadError_;

  WaylandLink emergencyLink_;
  int emergencySocket_ = -1;
  std::uint32_t releaseRequest_[4] = {};  // button(BTN_LEFT, released)
  std::atomic<bool> emergencySent_{false};
  std::atomic<bool> buttonDown_{false};
  std::atomic<bool> pressInFlight_{false};

  std::int64_t cursorMoves_ = 0;
};

}  // namespace quenlo
