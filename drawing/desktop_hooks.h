// DesktopHooks: what a Linux desktop (X11Desktop, WlrootsDesktop, KdeDesktop) hands back to
// the program that runs it, so that each desktop does not keep its own copy: the handler of an
// interrupted pause, where the run's log goes, the areas of the program's own windows, and the
// switch that lets input through them. A hook not set does nothing (no log, no own windows).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/screen.h"

namespace quenlo {

class DesktopHooks {
 public:
  void SetInterruptHandler(std::function<void()> handler) { interruptHandler_ = std::move(handler); }
  void SetLogSink(std::function<void(const std::string& text, bool replace)> sink) {
    logSink_ = std::move(sink);
  }
  void SetOwnWindowAreas(std::function<std::vector<ScreenRect>()> areas) {
    ownWindowAreas_ = std::move(areas);
  }
  void SetInputThroughHook(std::function<void(bool through)> hook) {
    inputThroughHook_ = std::move(hook);
  }

 protected:
  void CallInterruptHandler() {
    if (interruptHandler_) interruptHandler_();
  }
  void Log(const std::string& text, bool replace) {
    if (logSink_) logSink_(text, replace);
  }
  std::vector<ScreenRect> HookedOwnWindowAreas() {
    return ownWindowAreas_ ? ownWindowAreas_() : std::vector<ScreenRect>{};
  }
  void LetInputThrough(bool through) {
    if (inputThroughHook_) inputThroughHook_(through);
  }

 private:
  std::function<void()> interruptHandler_;
  std::function<void(const std::string&, bool)> logSink_;
  std::function<std::vector<ScreenRect>()> ownWindowAreas_;
  std::function<void(bool)> inputThroughHook_;
};

}  // namespace quenlo
