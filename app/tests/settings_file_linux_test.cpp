#include "app/settings_file_linux.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace quenlo {
namespace {

namespace fs = std::filesystem;

class SettingsFileLinuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quenlo_settings_test_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  static std::string Read(const fs::path& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
  }
  std::size_t EntriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
  }

  fs::path folder_;
};

TEST_F(SettingsFileLinuxTest, PathFollowsXdgConfigHomeThenHome) {
  const struct {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  } cases[] = {
      {"/x/conf", "/home/u", "/x/conf/quenlo/settings.ini"},
      {nullptr, "/home/u", "/home/u/.config/quenlo/settings.ini"},
      {"", "/home/u", "/home/u/.config/quenlo/settings.ini"},
      {"relative", "/home/u", "/home/u/.config/quenlo/settings.ini"},
      {nullptr, nullptr, ""},
  };
  const std::string oldXdg = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  for (const auto& c : cases) {
    c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(LinuxSettingsFilePath().string(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  oldXdg.empty() ? unsetenv("XDG_CONFIG_HOME") : setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
  setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(SettingsFileLinuxTest, SavedSettingsComeBackAndNoTemporaryStays) {
  const fs::path path = folder_ / "新 文件夹" / "settings.ini";
  Settings settings;
  settings.threshold = "99";
  settings.straightLines = false;
  settings.scan = ScanOrder::kRows;
  settings.lastFolder = "/home/ada/图 片";  // the file dialog's folder, as Linux names it
  ASSERT_TRUE(SaveSettingsFileAt(path, settings));
  EXPECT_EQ(LoadSettingsFileAt(path), settings);
  settings.threshold = "7";
  ASSERT_TRUE(SaveSettingsFileAt(path, settings));
  EXPECT_EQ(LoadSettingsFileAt(path), settings);
  EXPECT_EQ(EntriesIn(path.parent_path()), 1u);
}

TEST_F(SettingsFileLinuxTest, MissingOrOversizedFilesGiveTheDefaults) {
  EXPECT_EQ(LoadSettingsFileAt(folder_ / "none.ini"), Settings());
  EXPECT_EQ(LoadSettingsFileAt(folder_), Settings());
  const fs::path big = folder_ / "big.ini";
  std::ofstream(big) << "threshold=99\n" << std::string(kMaxSettingsFileSize, '#');
  EXPECT_EQ(LoadSettingsFileAt(big), Settings());
}

// A rename that fails (a folder holds the file's name) leaves no temporary behind.
TEST_F(SettingsFileLinuxTest, AFailedRenameLeavesNoTemporary) {
  const fs::path path = folder_ / "settings.ini";
  fs::create_directories(path / "inside");
  EXPECT_FALSE(SaveSettingsFileAt(path, Settings()));
  EXPECT_EQ(EntriesIn(folder_), 1u);
  EXPECT_TRUE(fs::is_directory(path / "inside"));
}

TEST_F(SettingsFileLinuxTest, APathUnderAFileIsRefused) {
  const fs::path file = folder_ / "plain";
  std::ofstream(file) << "x";
  EXPECT_FALSE(SaveSettingsFileAt(file / "settings.ini", Settings()));
  EXPECT_FALSE(SaveSettingsFileAt(fs::path(), Settings()));
  EXPECT_EQ(Read(file), "x");
}

}  // namespace
}  // namespace quenlo
