#include "drawing/hotkey_presses.h"

namespace quenlo {

bool HotkeyPresses::IsNewPress(std::uint32_t at) {
  if (held_) return false;
  // Wrapping difference: stamped no later than the moment the key was seen up.
  if (seenUp_ && static_cast<std::int32_t>(at - seenUpAt_) < 0) return false;
  held_ = true;
  return true;
}

void HotkeyPresses::KeySeenUp(std::uint32_t at) {
  held_ = false;
  seenUp_ = true;
  seenUpAt_ = at;
}

}  // namespace quenlo
