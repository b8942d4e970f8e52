// X11Desktop: the Desktop and the Screen of a drawing run on Linux under X11, over a connection
// of its own.
//
// The cursor and the left button are driven through the XTEST extension; HandOver is a round
// trip to the server (XSync): Chromium's X11 layer merges motion events that reach it back to
// back, and a sync after each input keeps them apart. The uptime and the microsecond clock are
// the monotonic clock. The screen is read with XGetImage from the root window, on TrueColor
// visuals (quickest on the usual 24-bit one); on others reads fail.
//
// Wait sleeps in ppoll on the X connection and a self-pipe. While it waits it handles the
// connection's events: a key press of a grabbed key (global_keys_x11.h) goes to the key
// handler, as the hotkey reaches a run inside its pauses on Windows (drawing_run.h: the stop
// happens from inside the pause). Auto-repeat is filtered out here: a key held down gives one
// call. The press time is converted from the server's clock to UptimeMilliseconds(). Wait makes
// no round trip and no allocation: the pacing calls it thousands of times a second. Events
// that a round trip (HandOver, GetCursor) reads meanwhile are handled at the next Wait.
//
// The log, the program's own window areas and LetInputThroughOwnWindows are hooks for the
// window layer (desktop_linux.h).
//
// Ending a run from a signal (SIGINT, SIGTERM):
//   A button pressed through XTEST stays down when the client that pressed it is killed or
//   disconnects: the server keeps it pressed on its XTEST pointer device until some client
//   releases it (tried under Xvfb: press, kill -9, and XQueryPointer from another client still
//   reports Button1Mask). A server that resets when its last client leaves (Xvfb without
//   -noreset) clears it then, but any session with other clients keeps it down. So the program
//   must release the button before it exits on a signal. Only two members may be called from a
//   signal handler (both are async-signal-safe and thread-safe):
//   - InterruptWait(): ends the pause in progress at once (or the next one, when the signal came
//     between pauses); that Wait then calls the interrupt handler, in the ordinary context,
//     where it may stop the run (clear DrawingState::isDrawing) and call LeftButtonUp(). Runs
//     call Wait after every point (Wait(0) without a delay), so this is the usual way.
//   - EmergencyRelease(): releases the left button with one send(2) of a prepared XTEST request
//     on a second connection kept for this alone, for a signal after which the program will not
//     reach another Wait (a second SIGINT, or one that must end the program from the handler).
//     The server reads its clients in no fixed order, so a release there could overtake a press
//     still on its way over the first connection: when the signal came during LeftButtonDown
//     (which returns once the server has the press), the release waits 50 ms (nanosleep)
//     first. The second connection is spent afterwards (Xlib no longer knows its state).
//   Xlib itself is not async-signal-safe (and libX11 1.8 locks its connections), so nothing
//   else here may be called from a handler.
//   Everything else is for the thread that opened the desktop.
//
// Errors: Open returns nullptr with a reason. Afterwards no call reports failure; when the X
// server goes away, Xlib's I/O error handler ends the program (its default).
#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/desktop_linux.h"

struct _XDisplay;  // Xlib's Display; Xlib's header stays out of ours (its macros clash with Qt)

namespace quenlo {

// Xlib's KeySym (an unsigned long), named here without Xlib's header.
using X11KeySym = unsigned long;

class X11Desktop : public LinuxDesktop {
 public:
  // Connects to `displayName` (nullptr: $DISPLAY). nullptr, with `error` saying why, when there
  // is no display, it cannot be opened, or its server lacks XTEST.
  static std::unique_ptr<X11Desktop> Open(const char* displayName, std::string& error);
  // Releases the button when a press is still held, and closes the connections.
  ~X11Desktop() override;
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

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
  bool ReadPixel(ScreenPoint at, ColourValue& colour) override;
  std::int64_t NowMicroseconds() override;

  // True from LeftButtonDown until a release (LeftButtonUp or EmergencyRelease).
  bool ButtonDown() const { return buttonDown_.load(); }
  // Cursor moves made so far (a run's progress is the growth of this count).
  std::int64_t CursorMoves() const { return cursorMoves_; }
  // The whole screen (the root window), as it is now.
  ScreenRect Bounds() const { return ScreenRect{0, 0, screenWidth_, screenHeight_}; }

  // A new press of a grabbed key, with the press's time on UptimeMilliseconds()' clock.
  // Called from inside Wait only.
  void SetKeyHandler(std::function<void(X11KeySym key, std::uint32_t pressedAt)> handler);

  // Async-signal-safe (see above), as InterruptWait (desktop_linux.h).
  void EmergencyRelease() noexcept override;

  // The connection, for grabbing keys on it (global_keys_x11.h); its events are handled by
  // Wait. Not for other threads.
  _XDisplay* XDisplay() const { return display_; }

 private:
  X11Desktop() = default;
  void HandleEvents();
  // True when `area` can be read: not empty, wholly on the screen, and the visual TrueColor.
  bool OnScreen(const ScreenRect& area) const;
  // Reads an area that is on the screen into width * height pixels.
  bool ReadRoot(const ScreenRect& area, ColourValue* pixels);

  _XDisplay* display_ = nullptr;
  unsigned long root_ = 0;
  int screenNumber_ = 0;
  std::int32_t screenWidth_ = 0;
  std::int32_t screenHeight_ = 0;
  unsigned long redMask_ = 0, greenMask_ = 0, blueMask_ = 0;
  bool trueColour_ = false;
  // Server time + this = UptimeMilliseconds(), measured at Open.
  std::uint32_t serverTimeOffset_ = 0;
  std::bitset<256> keysDown_;  // keycodes pressed and not yet released

  _XDisplay* emergencyDisplay_ = nullptr;  // used by EmergencyRelease alone
  int emergencySocket_ = -1;
  std::array<unsigned char, 36> releaseRequest_{};
  std::atomic<bool> emergencySent_{false};
  std::atomic<bool> buttonDown_{false};
  std::atomic<bool> pressInFlight_{false};  // sent, and not yet known to be at the server

  std::int64_t cursorMoves_ = 0;
  std::function<void(X11KeySym, std::uint32_t)> keyHandler_;
};

}  // namespace quenlo
