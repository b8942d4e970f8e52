#include "app/launch_switches.h"

#include <string_view>

namespace quenlo {

LaunchSwitches ReadLaunchSwitches(const std::vector<std::string>& arguments) {
  constexpr std::string_view kRunFigures = "--run-figures=";
  LaunchSwitches switches;
  for (const std::string& argument : arguments) {
    if (argument.rfind("--", 0) != 0) {
      switches.pictures.push_back(argument);
    } else if (argument == "--no-pacing") {
      switches.pacing = false;
    } else if (argument.rfind(kRunFigures, 0) == 0) {
      switches.runFiguresPath = argument.substr(kRunFigures.size());
    }
  }
  return switches;
}

}  // namespace quenlo
