// Test helper: a Desktop that records the mouse input as lines of text ("move 510 320", "down",
// "up", "wait 150") and keeps the log text; its clock advances only when told, and its Wait can
// run a test's hook, as if an event were handled during the pause. Input that is followed by
// further input or a pause before it was handed over is listed in `notHandedOver`; each log
// write is counted, and whether the own windows let input through is kept.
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
    Input("move " + std::to_string(x) + " " + std::to_string(y));
  }
  void LeftButtonDown() override { Input("down"); }
  void LeftButtonUp() override { Input("up"); }
  void HandOver() override { unhanded.clear(); }
  void LetInputThroughOwnWindows(bool through) override { inputThroughOwnWindows = through; }
  std::uint32_t UptimeMilliseconds() override { return uptime; }
  void Wait(std::int64_t microseconds) override {
    Unhanded();
    input.push_back("wait " + std::to_string(microseconds));
    ++waits;
    uptime += millisecondsPerWait;
    if (onWait) onWait(waits);
  }
  void ReplaceLog(const std::string& text) override {
    log = text;
    ++logWrites;
  }
  void AppendLog(const std::string& piece) override {
    log += piece;
    ++logWrites;
    uptime += millisecondsPerLogWrite;
  }

  ScreenPoint cursor;
  std::uint32_t uptime = 0;
  std::uint32_t millisecondsPerWait = 0;
  std::uint32_t millisecondsPerLogWrite = 0;
  int waits = 0;
  std::function<void(int wait)> onWait;  // called after every pause with its number from 1
  std::vector<std::string> input;
  std::vector<std::string> notHandedOver;
  bool inputThroughOwnWindows = false;
  int logWrites = 0;
  std::string log;

 private:
  void Input(const std::string& line) {
    Unhanded();
    input.push_back(line);
    unhanded = line;
  }
  void Unhanded() {
    if (!unhanded.empty()) notHandedOver.push_back(unhanded);
    unhanded.clear();
  }
  std::string unhanded;
};

}  // namespace quenlo
