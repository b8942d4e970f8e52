#include "drawing/desktop_x11.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "drawing/tests/x11_test_display.h"  // GoogleTest and Xlib, in the order they need

namespace quenlo {
namespace {

using DesktopX11Test = X11Test;

TEST(DesktopX11OpenTest, NamesTheDisplayItCannotOpen) {
  std::string error;
  EXPECT_EQ(X11Desktop::Open(":987", error), nullptr);
  EXPECT_NE(error.find(":987"), std::string::npos) << error;
}

TEST_F(DesktopX11Test, MovesLandWhereAsked) {
  const ScreenRect screen = desktop->Bounds();
  const ScreenPoint targets[] = {
      {0, 0}, {screen.width - 1, screen.height - 1}, {screen.width / 2, 3}, {17, 301}};
  for (const ScreenPoint& target : targets) {
    desktop->SetCursor(target.x, target.y);
    desktop->HandOver();
    const ScreenPoint seen = UserPointer();
    EXPECT_EQ(seen.x, target.x);
    EXPECT_EQ(seen.y, target.y);
    const ScreenPoint own = desktop->GetCursor();
    EXPECT_EQ(own.x, target.x);
    EXPECT_EQ(own.y, target.y);
  }
}

// A window of another program sees each move, the press and the release, in order and where
// they were sent.
TEST_F(DesktopX11Test, PressMovesAndReleaseReachTheWindowBeneath) {
  desktop->SetCursor(5, 5);  // outside the window, so that the first move is one
  desktop->HandOver();
  const ScreenRect area{100, 100, 200, 150};
  const Window window = ShowWindow(area, ButtonPressMask | ButtonReleaseMask | PointerMotionMask);

  desktop->SetCursor(150, 120);
  desktop->HandOver();
  desktop->LeftButtonDown();
  desktop->HandOver();
  EXPECT_TRUE(desktop->ButtonDown());
  EXPECT_TRUE(UserButton1Down());
  desktop->SetCursor(200, 160);
  desktop->HandOver();
  desktop->SetCursor(201, 160);
  desktop->HandOver();
  desktop->LeftButtonUp();
  desktop->HandOver();
  EXPECT_FALSE(desktop->ButtonDown());
  EXPECT_FALSE(UserButton1Down());
  desktop->LeftButtonUp();  // a release with the button up is harmless
  desktop->HandOver();

  struct Seen {
    int type, x, y;
    bool operator==(const Seen& o) const { return type == o.type && x == o.x && y == o.y; }
  };
  const std::vector<Seen> expected = {{MotionNotify, 50, 20},
                                      {ButtonPress, 50, 20},
                                      {MotionNotify, 100, 60},
                                      {MotionNotify, 101, 60},
                                      {ButtonRelease, 101, 60}};
  std::vector<Seen> seen;
  XEvent event;
  while (seen.size() < expected.size() && NextUserEvent(event)) {
    if (event.xany.window != window) continue;
    if (event.type == MotionNotify)
      seen.push_back({MotionNotify, event.xmotion.x, event.xmotion.y});
    if (event.type == ButtonPress || event.type == ButtonRelease) {
      EXPECT_EQ(event.xbutton.button, 1u);
      seen.push_back({event.type, event.xbutton.x, event.xbutton.y});
    }
  }
  EXPECT_EQ(seen, expected);
}

// Four bands of known colours; red and blue apart, so that exchanged channels show.
TEST_F(DesktopX11Test, ReadReturnsTheColoursOnTheScreen) {
  const Visual* visual = DefaultVisual(user, DefaultScreen(user));
  ASSERT_EQ(visual->red_mask, 0xFF0000u) << "the test paints for a 24-bit TrueColor visual";
  struct Band {
    unsigned long pixel;  // 0xRRGGBB in the visual
    ColourValue colour;   // 0xBBGGRR
  };
  const Band bands[] = {
      {0xFF0000, 0x0000FF}, {0x00FF00, 0x00FF00}, {0x0000FF, 0xFF0000}, {0x123456, 0x563412}};
  const ScreenRect area{300, 200, 120, 40};
  desktop->SetCursor(0, 0);  // no cursor over the bands
  desktop->HandOver();
  const Window window = ShowWindow(area, 0);
  const GC gc = XCreateGC(user, window, 0, nullptr);
  for (int band = 0; band < 4; ++band) {
    XSetForeground(user, gc, bands[band].pixel);
    XFillRectangle(user, window, gc, band * 30, 0, 30, 40);
  }
  XSync(user, False);
  XFreeGC(user, gc);

  std::vector<ColourValue> pixels;
  ASSERT_TRUE(desktop->Read(area, pixels));
  ASSERT_EQ(pixels.size(), 120u * 40u);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      ASSERT_EQ(pixels[y * area.width + x], bands[x / 30].colour) << "at " << x << "," << y;
    }
  }
  for (int band = 0; band < 4; ++band) {
    ColourValue colour = 0;
    ASSERT_TRUE(desktop->ReadPixel({area.x + band * 30 + 29, area.y + 39}, colour));
    EXPECT_EQ(colour, bands[band].colour);
  }
}

TEST_F(DesktopX11Test, ReadRefusesAreasNotWhollyOnTheScreen) {
  const ScreenRect screen = desktop->Bounds();
  const std::int32_t most = std::numeric_limits<std::int32_t>::max();
  const ScreenRect refused[] = {{-1, 0, 10, 10},
                                {0, -1, 10, 10},
                                {screen.width - 9, 0, 10, 10},
                                {0, screen.height - 9, 10, 10},
                                {0, 0, 0, 10},
                                {0, 0, 10, -1},
                                {most, 0, 1, 1},
                                {0, 0, most, 1}};
  std::vector<ColourValue> pixels;
  for (const ScreenRect& area : refused) {
    EXPECT_FALSE(desktop->Read(area, pixels))
        << area.x << "," << area.y << " " << area.width << "x" << area.height;
  }
  EXPECT_TRUE(desktop->Read({screen.width - 10, screen.height - 10, 10, 10}, pixels));
  ColourValue colour = 0;
  EXPECT_FALSE(desktop->ReadPixel({-1, 0}, colour));
  EXPECT_FALSE(desktop->ReadPixel({screen.width, 0}, colour));
  EXPECT_FALSE(desktop->ReadPixel({0, screen.height}, colour));
  EXPECT_TRUE(desktop->ReadPixel({screen.width - 1, screen.height - 1}, colour));
}

TEST_F(DesktopX11Test, InterruptEndsALongWaitAtOnceAndIsKeptForTheNextWait) {
  int interrupts = 0;
  desktop->SetInterruptHandler([&] { ++interrupts; });
  const std::int64_t start = desktop->NowMicroseconds();
  std::thread interrupter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    desktop->InterruptWait();
  });
  desktop->Wait(20'000'000);
  interrupter.join();
  EXPECT_LT(desktop->NowMicroseconds() - start, 10'000'000);
  EXPECT_EQ(interrupts, 1);

  // An interrupt between pauses ends the next one, however short.
  desktop->InterruptWait();
  desktop->Wait(0);
  EXPECT_EQ(interrupts, 2);
  // Taken once: the next pause lasts its time.
  const std::int64_t before = desktop->NowMicroseconds();
  desktop->Wait(20'000);
  EXPECT_GE(desktop->NowMicroseconds() - before, 20'000);
  EXPECT_EQ(interrupts, 2);
}

X11Desktop* signalledDesktop = nullptr;

void ReleaseAndEnd(int) {
  signalledDesktop->EmergencyRelease();
  _exit(0);
}

// The last resort of a program that ends in its signal handler: a button pressed through XTEST
// would stay down after it is gone.
TEST_F(DesktopX11Test, ASignalHandlerReleasesTheButtonOfAProgramThatEndsInIt) {
  const pid_t child = fork();
  if (child == 0) {
    std::string error;
    const auto own = X11Desktop::Open(nullptr, error);
    if (!own) _exit(1);
    signalledDesktop = own.get();
    std::signal(SIGTERM, ReleaseAndEnd);
    own->SetCursor(40, 40);
    own->LeftButtonDown();
    for (;;) own->Wait(1'000'000);
  }
  ASSERT_GT(child, 0);
  struct Reaper {
    pid_t pid;
    int status = -1;
    void End() {
      if (pid <= 0) return;
      kill(pid, SIGTERM);
      waitpid(pid, &status, 0);
      pid = 0;
    }
    ~Reaper() { End(); }
  } reaper{child};
  ASSERT_TRUE(Eventually([&] { return UserButton1Down(); }));
  reaper.End();
  EXPECT_TRUE(WIFEXITED(reaper.status) && WEXITSTATUS(reaper.status) == 0);
  EXPECT_TRUE(Eventually([&] { return !UserButton1Down(); }));
}

TEST_F(DesktopX11Test, ClosingWithTheButtonDownReleasesIt) {
  desktop->LeftButtonDown();
  desktop->HandOver();
  ASSERT_TRUE(UserButton1Down());
  desktop.reset();
  EXPECT_TRUE(Eventually([&] { return !UserButton1Down(); }));
}

}  // namespace
}  // namespace quenlo
