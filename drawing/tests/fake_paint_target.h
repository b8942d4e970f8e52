// Test helper: a paint program and the screen it shows, in memory. The desktop records input as
// FakeDesktop does; the target inks, on a white screen, the pixel under a press and a Bresenham
// line from the last position at each move while the button is down. The clock (microseconds)
// advances with every pause and read. It can be told to:
//   - ignore every third press (a target that drops strokes under a fast stream);
//   - show nothing at all, or nothing in a blind area (a layer of the target's over its canvas);
//   - lag: draw a stroke's segment only when the next move comes, so that a stroke of two points
//     (press, move, release) draws nothing (a smoothing widget);
//   - have an own window: a rectangle that takes no ink and whose pixels change with every log
//     write, as the program's log box does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drawing/screen.h"
#include "drawing/tests/fake_desktop.h"

namespace quenlo {

class FakePaintTarget : public FakeDesktop, public Screen {
 public:
  static constexpr ColourValue kInk = 0x000000;
  static constexpr ColourValue kPaper = 0xFFFFFF;
  static constexpr std::int64_t kReadCost = 20;

  FakePaintTarget(std::int32_t width, std::int32_t height)
      : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, kPaper) {}

  void SetCursor(std::int32_t x, std::int32_t y) override {
    FakeDesktop::SetCursor(x, y);
    if (!buttonDown) return;
    const ScreenPoint to{x, y};
    if (lags) {
      stroke.push_back(to);
      if (stroke.size() >= 3) Line(stroke[stroke.size() - 3], stroke[stroke.size() - 2]);
    } else {
      Line(last, to);
    }
    last = to;
  }
  void LeftButtonDown() override {
    FakeDesktop::LeftButtonDown();
    if (ignoresEveryThirdPress && ++presses % 3 == 0) return;
    buttonDown = true;
    last = cursor;
    stroke.assign(1, cursor);
    if (!lags) Ink(cursor);
  }
  void LeftButtonUp() override {
    FakeDesktop::LeftButtonUp();
    buttonDown = false;
  }
  void Wait(std::int64_t microseconds) override {
    clock += std::max<std::int64_t>(microseconds, 1);
    FakeDesktop::Wait(microseconds);
  }
  void AppendLog(const std::string& piece) override {
    FakeDesktop::AppendLog(piece);
    ScribbleOwnWindow();
  }
  void ReplaceLog(const std::string& text) override {
    FakeDesktop::ReplaceLog(text);
    ScribbleOwnWindow();
  }

  bool Read(const ScreenRect& area, std::vector<ColourValue>& out) override {
    clock += kReadCost;
    ++reads;
    if (unreadable || area.Empty() || area.x < 0 || area.y < 0 ||
        std::int64_t{area.x} + area.width > width || std::int64_t{area.y} + area.height > height) {
      return false;
    }
    out.resize(static_cast<std::size_t>(area.width) * area.height);
    for (std::int32_t y = 0; y < area.height; ++y) {
      for (std::int32_t x = 0; x < area.width; ++x) {
        out[static_cast<std::size_t>(y) * area.width + x] = At(area.x + x, area.y + y);
      }
    }
    return true;
  }
  std::vector<ScreenRect> OwnWindowAreas() override {
    if (ownWindow.Empty()) return {};
    return {ownWindow};
  }
  std::int64_t NowMicroseconds() override { return clock; }

  ColourValue At(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
  void Ink(ScreenPoint p) {
    if (showsNothing || ownWindow.Contains(p) || blindArea.Contains(p) || p.x < 0 || p.y < 0 || p.x >= width ||
        p.y >= height) {
      return;
    }
    pixels[static_cast<std::size_t>(p.y) * width + p.x] = kInk;
  }

  const std::int32_t width;
  const std::int32_t height;
  std::vector<ColourValue> pixels;
  std::int64_t clock = 1'000'000;
  int reads = 0;
  bool ignoresEveryThirdPress = false;
  bool showsNothing = false;
  bool lags = false;
  bool unreadable = false;
  ScreenRect ownWindow;
  ScreenRect blindArea;

 private:
  void Line(ScreenPoint from, ScreenPoint to) {
    const std::int32_t dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const std::int32_t stepX = from.x < to.x ? 1 : -1, stepY = from.y < to.y ? 1 : -1;
    std::int32_t error = dx + dy;
    for (ScreenPoint p = from;;) {
      Ink(p);
      if (p.x == to.x && p.y == to.y) return;
      const std::int32_t twice = 2 * error;
      if (twice >= dy) error += dy, p.x += stepX;
      if (twice <= dx) error += dx, p.y += stepY;
    }
  }
  // The log box redraws its text: its pixels take a colour of their own that changes per write.
  void ScribbleOwnWindow() {
    ++logColour;
    for (std::int32_t y = ownWindow.y; y < ownWindow.y + ownWindow.height; ++y) {
      for (std::int32_t x = ownWindow.x; x < ownWindow.x + ownWindow.width; ++x) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
          pixels[static_cast<std::size_t>(y) * width + x] = 0x101010 * (logColour % 8 + 1);
        }
      }
    }
  }

  bool buttonDown = false;
  ScreenPoint last;
  std::vector<ScreenPoint> stroke;  // the points of the stroke in progress (lagging target)
  int presses = 0;
  int logColour = 0;
};

}  // namespace quenlo
