/*
 * Feeds HotkeyPresses a timeline of hotkey messages and key-up sightings, then checks which
 * messages it accepts as new presses; every case starts from a fresh HotkeyPresses.
 */
#include "drawing/hotkey_presses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quenlo {
namespace {

// A timeline of hotkey messages ('p' at its stamp, handled in order) and key-up sightings
// ('u'); the presses that toggle.
struct Event {
  char what;
  std::uint32_t at;
};

// Events are handled in list order, not by stamp, so a queued repeat can arrive after a key-up
// stamped later than it; the stamp of each 'p' that IsNewPress accepts is returned.
std::vector<std::uint32_t> Toggles(const std::vector<Event>& events) {
  HotkeyPresses presses;
  std::vector<std::uint32_t> toggles;
  for (const Event& e : events) {
    if (e.what == 'u') {
      presses.KeySeenUp(e.at);
    } else if (presses.IsNewPress(e.at)) {
      toggles.push_back(e.at);
    }
  }
  return toggles;
}

TEST(HotkeyPresses, OneTogglePerPress) {
  struct Case {
    const char* what;
    std::vector<Event> events;
    std::vector<std::uint32_t> toggles;
  };
  // The last case expects stamps compared across the 32-bit wrap: 0x10 counts as later than the
  // key-up seen at 0xFFFFFFF0.
  const Case cases[] = {
      {"two short presses", {{'p', 100}, {'u', 150}, {'p', 900}, {'u', 950}}, {100, 900}},
      {"held through repeats", {{'p', 100}, {'p', 760}, {'p', 800}, {'p', 840}, {'u', 900}}, {100}},
      {"repeats that waited in the queue until after the key was seen up",
       {{'p', 100}, {'p', 760}, {'u', 900}, {'p', 800}, {'p', 840}, {'p', 1200}},
       {100, 1200}},
      {"a message stamped at the very moment the key was seen up is a repeat",
       {{'p', 100}, {'u', 900}, {'p', 900}, {'p', 901}},
       {100, 901}},
      {"the uptime wraps",
       {{'p', 0xFFFFFF00u}, {'u', 0xFFFFFFF0u}, {'p', 0x10}},
       {0xFFFFFF00u, 0x10}},
  };
  for (const Case& c : cases) EXPECT_EQ(Toggles(c.events), c.toggles) << c.what;
}

}  // namespace
}  // namespace quenlo
