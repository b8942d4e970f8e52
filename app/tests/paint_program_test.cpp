#include "app/paint_program.h"

#include <gtest/gtest.h>

#include <set>

namespace quenlo {
namespace {

// The PATH of a desktop: the programs it has, each found in /usr/bin.
struct Case {
  const char* desktop;
  std::set<std::string> installed;
  PaintLaunch::Kind kind;
  const char* path;
};

TEST(PaintProgramTest, TheFirstInstalledProgramThenTheOpenerThenNone) {
  const Case cases[] = {
      {"everything",
       {"mtpaint", "kolourpaint", "pinta", "gimp", "xdg-open"},
       PaintLaunch::Kind::kProgram,
       "/usr/bin/mtpaint"},
      {"KDE",
       {"kolourpaint", "gimp", "xdg-open"},
       PaintLaunch::Kind::kProgram,
       "/usr/bin/kolourpaint"},
      {"pinta before gimp", {"gimp", "pinta"}, PaintLaunch::Kind::kProgram, "/usr/bin/pinta"},
      {"gimp alone", {"gimp"}, PaintLaunch::Kind::kProgram, "/usr/bin/gimp"},
      {"no paint program",
       {"xdg-open", "mspaint"},
       PaintLaunch::Kind::kBlankPicture,
       "/usr/bin/xdg-open"},
      {"bare", {}, PaintLaunch::Kind::kNone, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.desktop);
    const PaintLaunch launch = ChoosePaintLaunch([&](const std::string& name) {
      return test.installed.count(name) ? "/usr/bin/" + name : std::string();
    });
    EXPECT_EQ(launch.kind, test.kind);
    EXPECT_EQ(launch.path, test.path);
  }
}

}  // namespace
}  // namespace quenlo
