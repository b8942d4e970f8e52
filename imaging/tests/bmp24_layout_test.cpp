/*
 * Checks IsPlainBmp24 against BitmapSurface. Every picture it accepts must re-encode to the same
 * bytes. Each case it refuses differs from such a picture in one feature, and the checks also
 * record whether ReadBmp24Layout still reads it.
 */
#include "imaging/bmp24_layout.h"

#include <gtest/gtest.h>

#include "imaging/bitmap_surface.h"
#include "imaging/canvas.h"
#include "imaging/tests/ascii_picture.h"

namespace quenlo {
namespace {

using testing::PictureFromAscii;

// The steps work on plain 24-bit BMPs directly instead of loading and re-encoding them; that
// is only the same when the surface encodes such a picture to the very same bytes.
TEST(IsPlainBmp24, AcceptsTheCanvasPicturesThatTheSurfaceReEncodesUnchanged) {
  std::vector<PictureBytes> plain;
  // Widths 1 to 7 cover every row padding, and heights 1 and 3 cover one and several rows.
  for (int width : {1, 2, 3, 4, 5, 7}) {
    for (int height : {1, 3}) {
      Canvas canvas(width, height);
      canvas.SetPicture(PictureFromAscii({"#.", ".#"}));
      plain.push_back(canvas.TakePicture());
    }
  }
  plain.push_back(PictureFromAscii({"#..", ".#.", "..#"}));
  for (const PictureBytes& picture : plain) {
    Bmp24Layout layout;
    ASSERT_TRUE(IsPlainBmp24(picture, layout));
    BitmapSurface surface;
    ASSERT_TRUE(surface.Load(picture));
    EXPECT_EQ(surface.Encode(), picture) << layout.width << "x" << layout.height;
  }
}

TEST(IsPlainBmp24, RefusesEverythingElse) {
  const PictureBytes plain = PictureFromAscii({"#.#", ".#."});
  auto with = [&plain](std::size_t at, std::uint8_t value) {
    PictureBytes changed = plain;
    changed[at] = value;
    return changed;
  };
  PictureBytes longer = plain;
  longer.push_back(0);
  PictureBytes shorter = plain;
  shorter.pop_back();
  // Single bytes are patched at fixed header offsets: 2 file size, 6 reserved, 10 and 11 pixel
  // offset, 21 width high byte, 25 height high byte, 30 compression, 34 image size, 46 and 50
  // colour counts.
  const struct {
    const char* what;
    PictureBytes bytes;
    bool readable;  // ReadBmp24Layout still accepts it
  } cases[] = {
      {"32 bits", PictureFromAscii({"#."}, 32), false},
      {"8 bits", testing::EightBitPictureFromAscii({"#."}), false},
      {"no signature", with(0, 'X'), false},
      {"compressed", with(30, 1), false},
      {"top-down", with(25, 0xFF), false},
      {"negative width", with(21, 0x80), false},
      {"rows cut short", shorter, false},
      {"pixel offset inside the headers", with(10, 20), false},
      {"pixel offset past the rows", with(11, 1), false},
      {"trailing bytes", longer, true},
      {"no pixels (the surface makes it 0 x 0)", Canvas(3, 0).TakePicture(), true},
      {"file size field off", with(2, 1), true},
      {"reserved word set", with(6, 1), true},
      {"image size field off", with(34, 0), true},
      {"colours used", with(46, 1), true},
      {"colours important", with(50, 1), true},
  };
  for (const auto& c : cases) {
    Bmp24Layout layout;
    EXPECT_FALSE(IsPlainBmp24(c.bytes, layout)) << c.what;
    // Cases marked readable are only strict-layout refusals: their fields differ, yet their pixels
    // can still be located.
    EXPECT_EQ(ReadBmp24Layout(c.bytes, layout), c.readable) << c.what;
  }
}

}  // namespace
}  // namespace quenlo
