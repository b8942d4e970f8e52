/*
 * Checks the user-facing texts for failed loads. Each text is built from a heading, the file name,
 * a reason and a closing line, with CRLF pairs between them. Separate tests cover a failed
 * drawing-size change, a load refused while a thinning runs, and a drop of several files.
 */
#include "preview/load_failure_text.h"

#include <gtest/gtest.h>

#include "imaging/bitmap_surface.h"

namespace quenlo {
namespace {

TEST(LoadFailureText, NamesTheFileAndTheProblem) {
  struct Case {
    LoadFailure failure;
    const char* reason;
  };
  const Case cases[] = {
      {LoadFailure::kUnreadable, "找不到该文件，或无法读取它。"},
      {LoadFailure::kNotAPicture, "该文件不是图片：只能载入JPG、JPEG、PNG、BMP和GIF图片。"},
      {LoadFailure::kDamaged, "该图片已损坏或格式不受支持，无法解码。"},
  };
  // Every failure kind uses the same frame, with only its reason changing.
  for (const Case& c : cases) {
    EXPECT_EQ(LoadFailureText(c.failure, "C:\\图片\\猫.png"),
              std::string("无法载入图片：\r\nC:\\图片\\猫.png\r\n\r\n") + c.reason +
                  "\r\n\r\n当前的图片保持不变。");
  }
  // The limit in the text is the one the decoders apply.
  EXPECT_NE(
      LoadFailureText(LoadFailure::kTooLarge, "big.png")
          .find("该图片太大：超过" + std::to_string(kMaxPicturePixels) + "像素，或内存不足。"),
      std::string::npos);
}

TEST(LoadFailureText, ASizeChangeThatFailsSaysThePictureAndTheSizeStay) {
  EXPECT_EQ(DrawingSizeFailureText(LoadFailure::kTooLargeAtSize, "C:\\猫.png"),
            "无法按新的绘画尺寸载入图片：\r\nC:\\猫.png\r\n\r\n按所选的绘画尺寸，该图片太大：超过" +
                std::to_string(kMaxPicturePixels) +
                "像素。请选小一些的尺寸。\r\n\r\n当前的图片和绘画尺寸保持不变。");
  // The 56 bytes are the UTF-8 heading (14 characters × 3), CRLF (2) and "内置图片" (4 × 3). An empty
  // path is therefore named "内置图片".
  EXPECT_EQ(DrawingSizeFailureText(LoadFailure::kUnreadable, "").substr(0, 56),
            "无法按新的绘画尺寸载入图片：\r\n内置图片");
}

TEST(LoadFailureText, ALoadDuringAThinningIsRefusedUntilItEnds) {
  EXPECT_EQ(BusyText("C:\\a.png"),
            "无法载入图片：\r\nC:\\a.png\r\n\r\n正在处理图片（细化），请等它完成后再载入。"
            "\r\n\r\n当前的图片保持不变。");
}

TEST(LoadFailureText, SeveralFilesAreListedOneALine) {
  EXPECT_EQ(SeveralFilesText({"C:\\a.png", "C:\\b.jpg"}),
            "一次只能载入一张图片，但拖入了2个文件：\r\nC:\\a.png\r\nC:\\b.jpg\r\n\r\n"
            "请只拖入其中一个。\r\n\r\n当前的图片保持不变。");
}

}  // namespace
}  // namespace quenlo
