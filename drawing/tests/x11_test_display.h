// Test helper for the X11 layer: an X11Desktop on the test display plus a second connection of
// the test's own, which plays the other programs and the user (its windows take the input, it
// reads the pointer, grabs keys and presses them through XTEST). Tests skip without DISPLAY.
#pragma once

// GoogleTest before Xlib, whose macros (None among them) break its headers.
// clang-format off
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "drawing/desktop_x11.h"

namespace quenlo {

// An X server without -noreset (the Xvfb of scripts/headless.sh) starts afresh whenever its last
// client leaves and refuses connections meanwhile: one connection kept for the whole program
// spares the tests that gap between them.
class KeepX11ServerUp : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) keeper_ = XOpenDisplay(nullptr);
  }
  void TearDown() override {
    if (keeper_) XCloseDisplay(keeper_);
  }

 private:
  Display* keeper_ = nullptr;
};

inline ::testing::Environment* const keepX11ServerUp =
    ::testing::AddGlobalTestEnvironment(new KeepX11ServerUp);

class X11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    std::string error;
    desktop = X11Desktop::Open(nullptr, error);
    ASSERT_TRUE(desktop) << error;
    user = XOpenDisplay(nullptr);
    ASSERT_NE(user, nullptr);
  }
  void TearDown() override {
    if (user) XCloseDisplay(user);
  }

  // The pointer as another client sees it.
  ScreenPoint UserPointer(unsigned* buttonMask = nullptr) {
    Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    XQueryPointer(user, DefaultRootWindow(user), &root, &child, &x, &y, &windowX, &windowY, &mask);
    if (buttonMask) *buttonMask = mask;
    return ScreenPoint{x, y};
  }
  bool UserButton1Down() {
    unsigned mask = 0;
    UserPointer(&mask);
    return (mask & Button1Mask) != 0;
  }

  // Polls for `condition` up to ten seconds (a loaded machine may hold the server back).
  template <typename Condition>
  static bool Eventually(Condition condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      poll(nullptr, 0, 2);
    }
    return true;
  }

  // The user's next event, waiting up to ten seconds for it.
  bool NextUserEvent(XEvent& event) {
    if (!Eventually([&] { return XPending(user) > 0; })) return false;
    XNextEvent(user, &event);
    return true;
  }

  // A plain window of the user's, unmanaged (no window manager moves it), mapped and exposed.
  Window ShowWindow(const ScreenRect& area, long eventMask) {
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(user, DefaultScreen(user));
    attributes.event_mask = eventMask | ExposureMask;
    const Window window = XCreateWindow(
        user, DefaultRootWindow(user), area.x, area.y, static_cast<unsigned>(area.width),
        static_cast<unsigned>(area.height), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(user, window);
    XEvent event;
    EXPECT_TRUE(Eventually([&] { return XCheckTypedWindowEvent(user, window, Expose, &event); }))
        << "the window was never exposed";
    return window;
  }

  // A key pressed (or released) through XTEST by the user, and everything that follows from it
  // handed to the desktop's key handler.
  void UserKey(unsigned long keysym, bool down) {
    XTestFakeKeyEvent(user, XKeysymToKeycode(user, keysym), down ? True : False, CurrentTime);
    XSync(user, False);
    DeliverToDesktop();
  }
  void DeliverToDesktop() {
    // The server has delivered the user's input before it answered the user's sync; the
    // desktop's own round trip then brings every event it was sent.
    desktop->HandOver();
    desktop->Wait(0);
  }

  std::unique_ptr<X11Desktop> desktop;
  Display* user = nullptr;
};

}  // namespace quenlo
