// HotkeyPresses: tells a new press of the drawing hotkey from the keyboard's auto-repeat of a
// key held down, so that one press toggles the drawing run once however long it is held.
// (RegisterHotKey's MOD_NOREPEAT asks the system for this, but not every system honours it.)
//
// Every hotkey message counts, with its message time. A press that arrives while the key is
// known to be down since an earlier press is a repeat. The window layer polls the key while it
// is held and reports the moment it saw it up; a message stamped no later than that moment was
// a repeat that waited in the queue, not a new press. Times are uptime milliseconds and may wrap.
#pragma once

#include <cstdint>

namespace quenlo {

// The one rule for a press that waited in the queue: a message stamped `at` was made no later
// than `moment` (both uptime milliseconds; the difference wraps, as the uptime does after 49.7
// days). The uptime ticks coarsely (10 to 16 ms on Windows), so a stamp equal to the moment may
// lie on either side of it; it counts as before, since a real press and release never fall
// into one tick, while a repeat or a press made during a run easily does.
inline bool StampedNoLaterThan(std::uint32_t at, std::uint32_t moment) {
  return static_cast<std::int32_t>(at - moment) <= 0;
}

class HotkeyPresses {
 public:
  // A hotkey message stamped `at`: true when it is a new press, which also marks the key held.
  bool IsNewPress(std::uint32_t at);
  // The key was seen up at `at`.
  void KeySeenUp(std::uint32_t at);
  // True from a new press until the key is seen up: the window layer polls it meanwhile.
  bool Held() const { return held_; }

 private:
  bool held_ = false;
  bool seenUp_ = false;
  std::uint32_t seenUpAt_ = 0;
};

}  // namespace quenlo
