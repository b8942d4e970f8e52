#include "app/status_text.h"

#include <gtest/gtest.h>

namespace quenlo {
namespace {

TEST(StatusTextTest, JoinsCountAndHotkeyIntoTheSevenPieces) {
  struct Case {
    std::size_t count;
    const char* hotkey;
    const char* expected;
  };
  const Case cases[] = {
      {0, "F5",
       "\r\n该图有0个黑点\r\n\r\n鼠标放在画图位置按F5键启动开始绘画\r\n\r\n再次按F5键停止"},
      {2417, "PageDown",
       "\r\n该图有2417个黑点\r\n\r\n鼠标放在画图位置按PageDown键启动开始绘画\r\n\r\n"
       "再次按PageDown键停止"},
      {4294967296ULL, "Home",  // counts are never cut to 32 bits
       "\r\n该图有4294967296个黑点\r\n\r\n鼠标放在画图位置按Home键启动开始绘画\r\n\r\n"
       "再次按Home键停止"},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusText(c.count, c.hotkey), c.expected) << c.count;
}

TEST(StatusTextTest, CaptionGetsTheHotkeySuffix) {
  EXPECT_EQ(CaptionWithHotkey("Quenlo - 支持拖入图片", "F5"),
            "Quenlo - 支持拖入图片 - 快捷键【F5】");
  EXPECT_EQ(CaptionWithHotkey("", "End"), " - 快捷键【End】");
}

}  // namespace
}  // namespace quenlo
