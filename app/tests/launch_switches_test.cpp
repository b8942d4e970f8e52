#include "app/launch_switches.h"

#include <gtest/gtest.h>

namespace quenlo {
namespace {

TEST(LaunchSwitchesTest, SwitchesAndPicturesAreToldApart) {
  const struct {
    std::vector<std::string> arguments;
    bool pacing;
    std::string figures;
    std::vector<std::string> pictures;
  } cases[] = {
      {{}, true, "", {}},
      {{"--no-pacing"}, false, "", {}},
      {{"--run-figures=C:\\运行 数据.txt", "a.png"}, true, "C:\\运行 数据.txt", {"a.png"}},
      {{"--run-figures="}, true, "", {}},
      // Unknown or misspelt switches are passed over, never taken for a picture.
      {{"--no-pacing=1", "--print-status", "--run-figures"}, true, "", {}},
      {{"图 一.png", "--no-pacing", "-x.bmp"}, false, "", {"图 一.png", "-x.bmp"}},
  };
  for (const auto& c : cases) {
    const LaunchSwitches switches = ReadLaunchSwitches(c.arguments);
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
    EXPECT_EQ(switches.pacing, c.pacing);
    EXPECT_EQ(switches.runFiguresPath, c.figures);
    EXPECT_EQ(switches.pictures, c.pictures);
  }
}

}  // namespace
}  // namespace quenlo
