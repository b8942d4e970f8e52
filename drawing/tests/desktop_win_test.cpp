// The Windows desktop's log box: UTF-8 texts shown as UTF-16, replaced and appended in order,
// and silence once the box is gone.
#include "drawing/desktop_win.h"

#include <gtest/gtest.h>

#include <string>

namespace quenlo {
namespace {

std::wstring TextOf(HWND window) {
  std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
  text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
  return text;
}

class LogBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    box_ = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_MULTILINE | ES_READONLY | WS_VSCROLL, 0,
                           0, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(box_, nullptr);
    SendMessageW(box_, EM_SETLIMITTEXT, 0, 0);
  }
  void TearDown() override {
    if (box_) DestroyWindow(box_);
  }
  HWND box_ = nullptr;
  PrecisionTimer timer_;
};

TEST_F(LogBoxTest, ReplaceThenAppendKeepsThePiecesInOrder) {
  WindowsDesktop desktop(timer_, [this] { return box_; });
  desktop.ReplaceLog("开始作画\r\n\r\n按F5结束，请不要移动鼠标\r\n\r\n");
  desktop.AppendLog("1:(3,4)-");
  desktop.AppendLog("7-(9,4)\r\n");
  EXPECT_EQ(TextOf(box_), L"开始作画\r\n\r\n按F5结束，请不要移动鼠标\r\n\r\n1:(3,4)-7-(9,4)\r\n");
  desktop.ReplaceLog("x");
  EXPECT_EQ(TextOf(box_), L"x");
}

TEST_F(LogBoxTest, AppendsEvenWhenTheUserMovedTheSelection) {
  WindowsDesktop desktop(timer_, [this] { return box_; });
  desktop.ReplaceLog("abc");
  SendMessageW(box_, EM_SETSEL, 0, 1);  // the user selected "a"
  desktop.AppendLog("d");
  EXPECT_EQ(TextOf(box_), L"abcd");
}

TEST_F(LogBoxTest, ALogLongerThanTheDefaultEditLimitIsKeptWhole) {
  WindowsDesktop desktop(timer_, [this] { return box_; });
  desktop.ReplaceLog("");
  const std::string line = "123:(100,200)-45-(101,240)\r\n";  // 28 characters
  for (int i = 0; i < 2000; ++i) desktop.AppendLog(line);
  EXPECT_EQ(GetWindowTextLengthW(box_), 2000 * 28);
}

TEST_F(LogBoxTest, NoBoxOrADestroyedBoxIsLeftAlone) {
  WindowsDesktop noBox(timer_, [] { return HWND(nullptr); });
  noBox.ReplaceLog("a");
  noBox.AppendLog("b");
  WindowsDesktop gone(timer_, [this] { return box_; });
  DestroyWindow(box_);
  const HWND destroyed = box_;
  gone.AppendLog("c");
  gone.ReplaceLog("d");
  EXPECT_FALSE(IsWindow(destroyed));
  box_ = nullptr;
}

LONG_PTR ExtendedStyle(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE); }
constexpr LONG_PTR kThrough = WS_EX_LAYERED | WS_EX_TRANSPARENT;

TEST(OwnWindowsTest, WindowsShownDuringARunLetInputThroughAndKeepTheirOwnChanges) {
  const auto popup = [](DWORD extendedStyle) {
    return CreateWindowExW(extendedStyle, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  };
  const HWND before = popup(0);
  ASSERT_NE(before, nullptr);
  PrecisionTimer timer;
  WindowsDesktop desktop(timer, nullptr);
  desktop.LetInputThroughOwnWindows(true);
  EXPECT_EQ(ExtendedStyle(before) & kThrough, kThrough);
  const HWND during = popup(WS_EX_TOOLWINDOW);  // shown by an event inside a pause
  ASSERT_NE(during, nullptr);
  Sleep(20);
  desktop.Wait(1);
  EXPECT_EQ(ExtendedStyle(during) & kThrough, kThrough);
  // The program changes a window's extended style during the run.
  SetWindowLongPtrW(before, GWL_EXSTYLE, ExtendedStyle(before) | WS_EX_TOOLWINDOW);
  desktop.LetInputThroughOwnWindows(false);
  EXPECT_EQ(ExtendedStyle(before) & (kThrough | WS_EX_TOOLWINDOW), WS_EX_TOOLWINDOW);
  EXPECT_EQ(ExtendedStyle(during) & (kThrough | WS_EX_TOOLWINDOW), WS_EX_TOOLWINDOW);
  DestroyWindow(during);
  DestroyWindow(before);
}

TEST(WideFromUtf8Test, ConvertsTextsOfTheLog) {
  struct Case {
    std::string utf8;
    std::wstring wide;
  };
  const Case cases[] = {
      {"", L""},
      {"共画点数 12/34", L"共画点数 12/34"},
      {"\r\n你已停止作画\r\n", L"\r\n你已停止作画\r\n"},
      {"a\xFF"
       "b",
       L"a\uFFFDb"},  // an invalid byte is replaced, not dropped with the rest
  };
  for (const Case& c : cases) EXPECT_EQ(WideFromUtf8(c.utf8), c.wide) << c.utf8;
}

}  // namespace
}  // namespace quenlo
