// LoadPicture and the command-line picture under Wine: wide paths (a folder with a Chinese
// name), the scan order and settings read from the host, the refresh at the end, and texts
// that name no picture.
#include "preview/picture_loading_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "imaging/tests/ascii_picture.h"
#include "preview/tests/fake_picture_host.h"

namespace quenlo {
namespace {

namespace fs = std::filesystem;

using FakeHost = testing::FakePictureHost;

// Black where the picture is drawn; the grey '+' pixels fall on either side of the threshold.
const testing::AsciiArt kArt = {
    "#..+.",
    ".#...",
    "#.##.",
};
const PointList kColumnOrder = {{0, 0}, {0, 2}, {1, 1}, {2, 2}, {3, 0}, {3, 2}};
const PointList kRowOrder = {{0, 0}, {3, 0}, {1, 1}, {0, 2}, {2, 2}, {3, 2}};

class PictureLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = fs::path(temp) / L"预览 图片" / std::to_wstring(GetCurrentProcessId());
    fs::create_directories(folder_);
    picture_ = folder_ / L"猫.bmp";
    const PictureBytes bytes =
        testing::PictureFromAscii(kArt, 24, {{'+', 0x808080}});  // grey 128 < 150
    std::ofstream(picture_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_.parent_path(), ignored);
  }

  fs::path folder_;
  fs::path picture_;
  FakeHost host_;
};

TEST_F(PictureLoadingTest, PictureInAChineseFolderLoadsInColumnOrder) {
  LoadPicture(picture_.wstring(), host_);
  EXPECT_EQ(host_.canvas.Width(), 5);
  EXPECT_EQ(host_.canvas.Height(), 3);
  EXPECT_EQ(host_.points, kColumnOrder) << testing::Describe(host_.points);
  EXPECT_EQ(host_.refreshes, 1);
  EXPECT_EQ(host_.refreshedCount, kColumnOrder.size());
}

TEST_F(PictureLoadingTest, RowOrderAndThresholdComeFromTheHost) {
  host_.order = ScanOrder::kRows;
  LoadPicture(picture_.wstring(), host_);
  EXPECT_EQ(host_.points, kRowOrder) << testing::Describe(host_.points);

  host_.threshold = 100;  // grey 128 is now white
  LoadPicture(picture_.wstring(), host_);
  PointList withoutGrey = kRowOrder;
  withoutGrey.erase(withoutGrey.begin() + 1);
  EXPECT_EQ(host_.points, withoutGrey) << testing::Describe(host_.points);
}

TEST_F(PictureLoadingTest, SameFileTwiceGivesTheSameList) {
  LoadPicture(picture_.wstring(), host_);
  const PointList first = host_.points;
  LoadPicture(picture_.wstring(), host_);
  EXPECT_EQ(host_.points, first);
  EXPECT_EQ(host_.refreshes, 2);
}

TEST_F(PictureLoadingTest, TextsThatNameNoPictureLeaveNothing) {
  const fs::path notPicture = folder_ / L"文本.jpg";
  std::ofstream(notPicture) << "not a picture at all";
  const fs::path empty = folder_ / L"empty.png";
  std::ofstream(empty).close();
  const std::wstring texts[] = {
      L"",
      (folder_ / L"missing.png").wstring(),
      notPicture.wstring(),
      empty.wstring(),
      folder_.wstring(),                                            // a folder
      picture_.wstring() + L"\r\n" + picture_.wstring() + L"\r\n",  // two files dropped
  };
  for (const std::wstring& text : texts) {
    FakeHost host;
    LoadPicture(text, host);
    EXPECT_EQ(host.canvas.Width(), 0);
    EXPECT_EQ(host.canvas.Height(), 0);
    EXPECT_TRUE(host.points.empty());
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(host.canvas.TakePicture().size(), 54u);  // a BMP without pixels
  }
}

TEST(PictureTextFromCommandLineTest, ArgumentsAfterTheProgramName) {
  struct Case {
    const wchar_t* commandLine;
    std::wstring text;
  } cases[] = {
      {L"", L""},
      {L"Quenlo.exe", L""},
      {L"\"C:\\Program Files\\Quenlo\\Quenlo.exe\"", L""},
      {L"Quenlo.exe picture.png", L"picture.png"},
      {L"\"C:\\Q\\Quenlo.exe\" \"C:\\图片 夹\\猫.png\"", L"C:\\图片 夹\\猫.png"},
      {L"Quenlo.exe a.png \"b c.jpg\"", L"a.png\r\nb c.jpg\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureTextFromCommandLine(c.commandLine), c.text) << c.commandLine;
  }
}

}  // namespace
}  // namespace quenlo
