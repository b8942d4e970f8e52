#include "app/settings.h"

#include <gtest/gtest.h>

namespace quenlo {
namespace {

Settings Changed() {
  Settings settings;
  settings.connectOffset = "-3";
  settings.orderIndex = 0;
  settings.nearestOffset = "120";
  settings.delay = "2500";
  settings.straightLines = false;
  settings.scan = ScanOrder::kRows;
  settings.threshold = "90";
  settings.strength = "2";
  settings.drawingSize = FitSize(640, 480);
  settings.lastFolder = "C:\\图片\\线稿";
  settings.fastStrokes = true;
  settings.toleranceOnePixel = true;
  return settings;
}

TEST(Settings, ReadsBackWhatItWrites) {
  EXPECT_EQ(ParseSettings(SettingsText(Changed())), Changed());
  EXPECT_EQ(ParseSettings(SettingsText(Settings())), Settings());
  // The long boxes full: as many characters as they take are read back.
  Settings full = Changed();
  full.delay = std::string(kLongNumberBoxLength, '9');
  full.nearestOffset = "-" + std::string(kLongNumberBoxLength - 1, '1');
  EXPECT_EQ(ParseSettings(SettingsText(full)), full);
  // Plain "\n" line ends and a byte-order mark, as an editor may leave them.
  std::string edited =
      "\xEF\xBB\xBF"
      "order=1\ndrawing_size=scale 50\n";
  const Settings read = ParseSettings(edited);
  EXPECT_EQ(read.orderIndex, 1);
  EXPECT_EQ(read.drawingSize, ScaleSize(50));
}

TEST(Settings, ADamagedOrHostileFileGivesTheDefaults) {
  const std::string valid = SettingsText(Changed());
  const std::string cases[] = {
      "",
      std::string("\0\0\0\0", 4),
      "\xFF\xFE"
      "c\0o\0n\0",  // UTF-16
      "garbage without any equals sign\r\n",
      std::string(kMaxSettingsFileSize + 1, '#') + "\r\norder=0",  // too long: nothing read
      valid + std::string(kMaxSettingsFileSize, ' '),
      "connect_offset=123\r\n",  // longer than the box takes
      "connect_offset=1a\r\nthreshold=1500\r\nstrength=+1\r\n",
      "nearest_offset=" + std::string(33, '9') + "\r\ndelay=1 000\r\n",
      "order=4\r\norder=-1\r\norder=02\r\n",
      "straight_lines=yes\r\nscan=diagonal\r\n",
      "fast_strokes=1\r\nfast_strokes=ON\r\ntolerance_1px=on \r\ntolerance_1px=true\r\n",
      "drawing_size=fit 0x0\r\ndrawing_size=scale 99999\r\ndrawing_size=\r\n",
      "last_folder=..\\..\\Windows\r\n",
      "last_folder=\\\\server\\share\r\n",
      "last_folder=C:\\a\tb\r\n",
      "last_folder=C:" + std::string(5000, 'x') + "\r\n",
      "threshold",
      "=150\r\n",
      " threshold=90\r\n",  // names are exact
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(ParseSettings(text), Settings()) << "file: " << text.substr(0, 60);
  }
}

TEST(Settings, ABadValueCostsOnlyItsOwnSetting) {
  const Settings read = ParseSettings("threshold=abc\r\nstrength=5\r\nunknown=1\r\norder=3");
  Settings expected;
  expected.strength = "5";
  expected.orderIndex = 3;  // the last line needs no line end
  EXPECT_EQ(read, expected);
}

TEST(Settings, AFolderThatCouldNotBeReadBackIsNotWritten) {
  Settings settings;
  settings.lastFolder = "C:\\a\r\norder=0";
  EXPECT_EQ(ParseSettings(SettingsText(settings)), Settings());
}

// Each program keeps the folders of its own file system, and neither takes the other's: a
// settings file copied between the two machines loses only its folder.
TEST(Settings, EachFolderStyleKeepsItsOwnFoldersOnly) {
  const struct {
    std::string folder;
    bool drive;  // read back by the Windows program
    bool posix;  // read back by the Linux program
  } cases[] = {
      {"C:\\图片\\线稿", true, false},
      {"/home/ada/图 片", false, true},
      {"/", false, true},
      {"home/ada", false, false},
      {"./pictures", false, false},
      {"~/pictures", false, false},
      {"/home/a\tb", false, false},
      {"/home/a\r\norder=0", false, false},
      {"/" + std::string(5000, 'x'), false, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.folder);
    Settings settings;
    settings.lastFolder = test.folder;
    for (const FolderStyle style : {FolderStyle::kWindowsDrive, FolderStyle::kPosix}) {
      const bool kept = style == FolderStyle::kPosix ? test.posix : test.drive;
      const Settings written = ParseSettings(SettingsText(settings, style), style);
      EXPECT_EQ(written.lastFolder, kept ? test.folder : "") << "written";
      const Settings read = ParseSettings("last_folder=" + test.folder + "\n", style);
      if (test.folder.find_first_of("\r\n") == std::string::npos) {
        EXPECT_EQ(read.lastFolder, kept ? test.folder : "") << "read";
      }
    }
  }
  // Without a style, the Windows program's.
  Settings posix;
  posix.lastFolder = "/home/ada";
  EXPECT_EQ(ParseSettings(SettingsText(posix, FolderStyle::kPosix)).lastFolder, "");
}

}  // namespace
}  // namespace quenlo
