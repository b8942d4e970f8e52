/*
 * Counts a press as new once per hold; messages stamped no later than the last seen-up moment are
 * queued repeats.
 */
#include "drawing/hotkey_presses.h"

namespace quenlo {

bool HotkeyPresses::IsNewPress(std::uint32_t at) {
  if (held_) return false;
  if (seenUp_ && StampedNoLaterThan(at, seenUpAt_)) return false;
  held_ = true;
  return true;
}

void HotkeyPresses::KeySeenUp(std::uint32_t at) {
  held_ = false;
  seenUp_ = true;
  seenUpAt_ = at;
}

}  // namespace quenlo
