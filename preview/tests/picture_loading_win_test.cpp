// LoadPicture and the command-line picture under Wine: wide paths (a folder with a Chinese
// name), the scan order and settings read from the host, the refresh at the end, and texts
// that name no picture (they keep the picture and say why).
#include "preview/picture_loading_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "drawing/desktop_win.h"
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

TEST_F(PictureLoadingTest, TextsThatNameNoPictureKeepThePictureAndSayWhy) {
  const fs::path notPicture = folder_ / L"文本.jpg";
  std::ofstream(notPicture) << "not a picture at all";
  const fs::path empty = folder_ / L"empty.png";
  std::ofstream(empty).close();
  const fs::path damaged = folder_ / L"坏.bmp";
  std::ofstream(damaged, std::ios::binary) << "BM" << std::string(60, '\xFF');
  struct Case {
    std::wstring text;
    const char* why;  // a piece of the message
  };
  const Case cases[] = {
      {L"", "找不到该文件"},
      {(folder_ / L"missing.png").wstring(), "找不到该文件"},
      {folder_.wstring(), "找不到该文件"},  // a folder
      {notPicture.wstring(), "该文件不是图片"},
      {empty.wstring(), "该文件不是图片"},
      {damaged.wstring(), "该图片已损坏"},
      {picture_.wstring() + L"\r\n" + notPicture.wstring() + L"\r\n", "拖入了2个文件"},
  };
  for (const Case& c : cases) {
    FakeHost host;
    LoadPicture(picture_.wstring(), host);  // the picture that must stay
    const PictureBytes before = host.canvas.TakePicture();
    LoadPicture(c.text, host);
    EXPECT_EQ(host.canvas.TakePicture(), before);
    EXPECT_EQ(host.points, kColumnOrder);
    EXPECT_EQ(host.refreshes, 1);  // only the good picture refreshed the status
    ASSERT_EQ(host.failures.size(), 1u);
    const std::string& message = host.failures[0];
    EXPECT_NE(message.find(c.why), std::string::npos) << message;
    if (!c.text.empty()) {  // the file is named (the first of several)
      const std::wstring first = c.text.substr(0, c.text.find(L"\r\n"));
      EXPECT_NE(message.find(Utf8FromWide(first)), std::string::npos) << message;
    }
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
      {L"Quenlo.exe --no-pacing", L""},
      {L"Quenlo.exe --run-figures=C:\\f.txt a.png --no-pacing", L"a.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureTextFromCommandLine(c.commandLine), c.text) << c.commandLine;
  }
}

}  // namespace
}  // namespace quenlo
