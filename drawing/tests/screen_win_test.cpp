// The Windows screen read-back: what a window of the test paints is read back with its colours
// in the right channels, areas off the screen are refused, and the test's own window counts as
// the program's own.
#include "drawing/screen_win.h"

#include <gtest/gtest.h>

#include "base/win/handles.h"

namespace quenlo {
namespace {

// COLORREF packs red in the low byte, so kRed is 0x0000FF and kBlue 0xFF0000 as raw numbers;
// WaitForPaint compares read-back values with these directly, so the read-back must use the same
// channel order.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kSide = 40;

// Left half red, right half blue.
LRESULT CALLBACK PaintHalves(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PaintSession paint(window);
    const GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    const GdiObject<HBRUSH> blue(CreateSolidBrush(kBlue));
    // Halves split at kSide / 2 = 20: client x 0..19 is red and 20..39 is blue. A WS_POPUP window
    // has no frame, so the client origin sits at (kLeft, kTop) on the screen.
    const RECT left = {0, 0, kSide / 2, kSide};
    const RECT right = {kSide / 2, 0, kSide, kSide};
    FillRect(paint.Dc(), &left, red.Get());
    FillRect(paint.Dc(), &right, blue.Get());
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class ScreenWinTest : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &PaintHalves;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuenloScreenWinTest";
    RegisterClassW(&windowClass);
    // Topmost keeps other windows from covering the area the tests read.
    window_ = CreateWindowExW(WS_EX_TOPMOST, L"QuenloScreenWinTest", L"", WS_POPUP | WS_VISIBLE,
                              kLeft, kTop, kSide, kSide, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    UpdateWindow(window_);
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
  }
  // Pumps the test's messages until the window's pixels show, within a few seconds.
  bool WaitForPaint(WindowsScreen& screen) {
    // Up to 300 rounds of 10 ms sleep, about three seconds plus the reads.
    for (int i = 0; i < 300; ++i) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      ColourValue left = 0;
      ColourValue right = 0;
      // Samples two pixels in from each side, deep inside each half.
      if (screen.ReadPixel({kLeft + 2, kTop + 2}, left) && left == kRed &&
          screen.ReadPixel({kLeft + kSide - 2, kTop + 2}, right) && right == kBlue) {
        return true;
      }
      Sleep(10);
    }
    return false;
  }
  static constexpr int kLeft = 30;
  static constexpr int kTop = 50;
  HWND window_ = nullptr;
};

TEST_F(ScreenWinTest, ReadsWhatAWindowPaintedWithItsColours) {
  WindowsScreen screen;
  ASSERT_TRUE(WaitForPaint(screen));
  std::vector<ColourValue> pixels;
  // Area x = kLeft + 18, width 4, height 2: columns 18 and 19 are red and 20 and 21 blue. Pixels
  // come row by row, so each row reads red, red, blue, blue.
  ASSERT_TRUE(screen.Read({kLeft + kSide / 2 - 2, kTop + 5, 4, 2}, pixels));
  const std::vector<ColourValue> expected = {0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000,
                                             0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000};
  EXPECT_EQ(pixels, expected);
}

TEST_F(ScreenWinTest, RefusesAreasOffTheScreenOrEmpty) {
  WindowsScreen screen;
  std::vector<ColourValue> pixels;
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  // Starting two pixels before the virtual screen's width, a 4-wide area runs two pixels past it.
  EXPECT_FALSE(screen.Read({width - 2, 0, 4, 4}, pixels));
  EXPECT_FALSE(screen.Read({-5, 0, 4, 4}, pixels));
  // Zero width is an empty area.
  EXPECT_FALSE(screen.Read({0, 0, 0, 4}, pixels));
}

TEST_F(ScreenWinTest, TheTestsOwnWindowIsAnOwnWindowArea) {
  WindowsScreen screen;
  bool found = false;
  for (const ScreenRect& area : screen.OwnWindowAreas()) {
    // Only x, y and width are matched.
    found = found || (area.x == kLeft && area.y == kTop && area.width == kSide);
  }
  EXPECT_TRUE(found);
  // A 20 ms sleep must advance the clock by at least 15 000 microseconds, leaving slack for a
  // coarse system timer.
  const std::int64_t before = screen.NowMicroseconds();
  Sleep(20);
  EXPECT_GE(screen.NowMicroseconds() - before, 15'000);
}

}  // namespace
}  // namespace quenlo
