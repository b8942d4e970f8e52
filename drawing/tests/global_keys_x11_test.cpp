#include "drawing/global_keys_x11.h"

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "drawing/tests/x11_test_display.h"  // GoogleTest and Xlib, in the order they need

namespace quenlo {
namespace {

class GlobalKeysX11Test : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    desktop->SetKeyHandler([this](X11KeySym key, std::uint32_t pressedAt) {
      presses.push_back(key);
      pressedAts.push_back(pressedAt);
    });
  }
  // Another program holds `keysym` (without modifiers, as most do).
  void UserGrabs(unsigned long keysym) {
    XGrabKey(user, XKeysymToKeycode(user, keysym), 0, DefaultRootWindow(user), False, GrabModeAsync,
             GrabModeAsync);
    XSync(user, False);
  }
  void Tap(unsigned long keysym) {
    UserKey(keysym, true);
    UserKey(keysym, false);
  }

  std::vector<X11KeySym> presses;
  std::vector<std::uint32_t> pressedAts;
};

// Whatever the lock keys' state, each press counts once, and a key held down (the server's
// auto-repeat, here repeated presses without a release) counts once too.
TEST_F(GlobalKeysX11Test, EachPressOfTheHotkeyCountsOnceWhateverTheLocks) {
  std::string error;
  const auto keys = X11GlobalKeys::Grab(*desktop, error);
  ASSERT_TRUE(keys) << error;
  EXPECT_EQ(keys->HotkeyName(), "F5");
  EXPECT_TRUE(keys->TakenByOthers().empty());

  const unsigned long lockKeys[] = {NoSymbol, XK_Caps_Lock, XK_Num_Lock};
  for (const unsigned long lock : lockKeys) {
    SCOPED_TRACE(lock == NoSymbol ? "no lock" : XKeysymToString(lock));
    if (lock != NoSymbol) Tap(lock);  // on
    presses.clear();
    const std::uint32_t before = desktop->UptimeMilliseconds();
    Tap(XK_F5);
    Tap(XK_F5);
    UserKey(XK_F5, true);
    for (int repeat = 0; repeat < 5; ++repeat) UserKey(XK_F5, true);
    UserKey(XK_F5, false);
    if (lock != NoSymbol) Tap(lock);  // off again
    ASSERT_EQ(presses.size(), 3u);
    for (const X11KeySym key : presses) EXPECT_EQ(keys->Which(key), GlobalKey::kHotkey);
    // On the uptime clock (within the slack of the clock's conversion).
    EXPECT_LT(pressedAts.back() - (before - 50), 1000u);
  }
}

TEST_F(GlobalKeysX11Test, TheNextFreeCandidateIsChosenWhenOthersHoldTheFirst) {
  struct Case {
    std::vector<unsigned long> heldByOthers;
    const char* chosen;  // nullptr: none is left
  };
  const Case cases[] = {
      {{XK_F5}, "Home"},
      {{XK_F5, XK_Home, XK_End}, "PageUp"},
      {{XK_F5, XK_Home, XK_End, XK_Prior, XK_Next}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen ? c.chosen : "none");
    for (const unsigned long key : c.heldByOthers) UserGrabs(key);
    std::string error;
    const auto keys = X11GlobalKeys::Grab(*desktop, error);
    if (!c.chosen) {
      EXPECT_EQ(keys, nullptr);
      EXPECT_NE(error.find("F5, Home, End, PageUp, PageDown"), std::string::npos) << error;
    } else {
      ASSERT_TRUE(keys) << error;
      EXPECT_EQ(keys->HotkeyName(), c.chosen);
      EXPECT_EQ(keys->TakenByOthers().size(), c.heldByOthers.size());
      EXPECT_EQ(keys->TakenByOthers().front(), "F5");
      presses.clear();
      Tap(keys->Hotkey());
      ASSERT_EQ(presses.size(), 1u);
      EXPECT_EQ(keys->Which(presses[0]), GlobalKey::kHotkey);
    }
    XUngrabKey(user, AnyKey, AnyModifier, DefaultRootWindow(user));
    XSync(user, False);
  }
}

TEST_F(GlobalKeysX11Test, EscapeReachesTheDesktopOnlyWhileGrabbed) {
  std::string error;
  const auto keys = X11GlobalKeys::Grab(*desktop, error);
  ASSERT_TRUE(keys) << error;
  Tap(XK_Escape);
  EXPECT_TRUE(presses.empty());

  ASSERT_TRUE(keys->GrabStopKey(true));
  Tap(XK_Escape);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(keys->Which(presses[0]), GlobalKey::kStopKey);

  // Let go while Esc is held (a stop that ends the run): the next run's first press of Esc must
  // still count (the grab, active while the key is down, still brings its release).
  UserKey(XK_Escape, true);
  keys->GrabStopKey(false);
  UserKey(XK_Escape, false);
  ASSERT_TRUE(keys->GrabStopKey(true));
  presses.clear();
  Tap(XK_Escape);
  EXPECT_EQ(presses.size(), 1u);

  keys->GrabStopKey(false);
  presses.clear();
  Tap(XK_Escape);
  EXPECT_TRUE(presses.empty());
}

}  // namespace
}  // namespace quenlo
