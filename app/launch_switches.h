// The program's command line: arguments that begin with "--" are switches, any other names a
// picture. Unknown switches are ignored, so that a script written for a later version still
// starts this one. Nothing here fails.
//
//   --no-pacing          a drawing run sends its input without waiting for the target to read
//                        or show each move (for comparison: the target may then merge moves)
//   --run-figures=FILE   at the end, writes the time of each drawing run and its parts to FILE
//                        (drawing/timed_desktop.h), for the drawing benchmark
#pragma once

#include <string>
#include <vector>

namespace quenlo {

struct LaunchSwitches {
  bool pacing = true;
  std::string runFiguresPath;         // UTF-8; empty: no figures
  std::vector<std::string> pictures;  // UTF-8, in the order given
};

// `arguments` without the program's name, UTF-8.
LaunchSwitches ReadLaunchSwitches(const std::vector<std::string>& arguments);

}  // namespace quenlo
