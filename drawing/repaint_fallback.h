// RepaintFallback: which window a drawing run paces by message round trips alone, for now.
//
// The run proves that a target took an input by asking it to repaint one pixel and waiting
// for that (desktop_win.cpp). A window that did not repaint within the bound
// kUnrepaintedInARow times in a row is paced by round trips alone (each miss costs the whole
// bound), but only for kRetryMilliseconds: then it is asked again, and a window that repaints
// goes back to full pacing at once. A window that stalled once (busy for half a second, say)
// thus loses nothing beyond that moment, and a miss on a retry falls back at once for
// another interval. Targets are opaque numbers (window handles); times are uptime
// milliseconds and may wrap.
#pragma once

#include <cstdint>

namespace quenlo {

class RepaintFallback {
 public:
  static constexpr int kUnrepaintedInARow = 3;
  static constexpr std::uint32_t kRetryMilliseconds = 1000;

  // Whether to ask `target` for a repaint at `now` (false: round trips alone).
  bool AskRepaint(std::uintptr_t target, std::uint32_t now) const {
    return target != withoutRepaint_ ||
           static_cast<std::uint32_t>(now - fallbackSince_) >= kRetryMilliseconds;
  }
  void Repainted(std::uintptr_t target) {
    unrepaintedInARow_ = 0;
    if (target == withoutRepaint_) withoutRepaint_ = 0;
  }
  void NotRepainted(std::uintptr_t target, std::uint32_t now) {
    if (target == withoutRepaint_ || ++unrepaintedInARow_ >= kUnrepaintedInARow) {
      withoutRepaint_ = target;
      fallbackSince_ = now;
      unrepaintedInARow_ = 0;
    }
  }

 private:
  std::uintptr_t withoutRepaint_ = 0;  // 0: none
  std::uint32_t fallbackSince_ = 0;
  int unrepaintedInARow_ = 0;
};

}  // namespace quenlo
