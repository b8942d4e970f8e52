#include "drawing/kwin_screenshot.h"

#include <gtest/gtest.h>

namespace quenlo {
namespace {

// A 2 x 1 image, red then blue, with 4 bytes of padding after the row (stride 12).
const std::vector<unsigned char> kWordOrder = {
    0x00, 0x00, 0xFF, 0xFF,  // 0xFFFF0000 as a little-endian word: red
    0xFF, 0x00, 0x00, 0xFF,  // 0xFF0000FF: blue
    0xEE, 0xEE, 0xEE, 0xEE,  // padding
};
const std::vector<unsigned char> kByteOrder = {
    0xFF, 0x00, 0x00, 0xFF,  // R, G, B, A: red
    0x00, 0x00, 0xFF, 0xFF,  // blue
    0xEE, 0xEE, 0xEE, 0xEE,
};
constexpr ColourValue kRed = 0x0000FF;
constexpr ColourValue kBlue = 0xFF0000;

TEST(KwinImageToPixels, ReadsEachFormatKwinWrites) {
  for (const std::uint32_t format : {kKwinRgb32, kKwinArgb32, kKwinArgb32Premultiplied,
                                     kKwinRgbx8888, kKwinRgba8888, kKwinRgba8888Premultiplied}) {
    const bool words = format <= kKwinArgb32Premultiplied;
    std::vector<ColourValue> pixels;
    std::string error;
    ASSERT_TRUE(KwinImageToPixels({"raw", 2, 1, 12, format}, words ? kWordOrder : kByteOrder, 2, 1,
                                  pixels, error))
        << format << ": " << error;
    EXPECT_EQ(pixels, (std::vector<ColourValue>{kRed, kBlue})) << format;
  }
}

TEST(KwinImageToPixels, RefusesImagesThatDoNotMatchTheirDescription) {
  struct Case {
    KwinImageInfo info;
    std::size_t bytes;
    const char* why;
  } cases[] = {
      {{"png", 2, 1, 12, kKwinArgb32}, 12, "not raw"},
      {{"raw", 4, 2, 16, kKwinArgb32}, 32, "not 2 x 1"},  // a scaled screen
      {{"raw", 2, 1, 12, 3}, 12, "format 3"},             // QImage::Format_Mono
      {{"raw", 2, 1, 4, kKwinArgb32}, 12, "shorter"},     // stride below a row
      {{"raw", 2, 1, 12, kKwinArgb32}, 11, "shorter"},    // the pipe ended early
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes(c.bytes, 0);
    std::vector<ColourValue> pixels;
    std::string error;
    EXPECT_FALSE(KwinImageToPixels(c.info, bytes, 2, 1, pixels, error)) << c.why;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace quenlo
