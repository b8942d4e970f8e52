// Test helper: a Desktop that records the mouse input as lines of text ("move 510 320", "down",
// "up", "wait 150") and keeps the log text; its clock advances only when told, and its Wait can
// run a test's hook, as if an event were handled during the pause.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drawing/desktop.h"

namespace quenlo {

class FakeDesktop : public Desktop {
 public:
  ScreenPoint GetCursor() override { return cursor; }
  void SetCursor(std::int32_t x, std::int32_t y) override {
    cursor = {x, y};
    input.push_back("move " + std::to_string(x) + " " + std::to_string(y));
  }
  void LeftButtonDown() override { input.push_back("down"); }
  void LeftButtonUp() override { input.push_back("up"); }
  std::uint32_t UptimeMilliseconds() override { return uptime; }
  void Wait(std::int64_t microseconds) override {
    input.push_back("wait " + std::to_string(microseconds));
    ++waits;
    uptime += millisecondsPerWait;
    if (onWait) onWait(waits);
  }
  void ReplaceLog(const std::string& text) override { log = text; }
  void AppendLog(const std::string& piece) override { log += piece; }

  ScreenPoint cursor;
  std::uint32_t uptime = 0;
  std::uint32_t millisecondsPerWait = 0;
  int waits = 0;
  std::function<void(int wait)> onWait;  // called after every pause with its number from 1
  std::vector<std::string> input;
  std::string log;
};

}  // namespace quenlo
