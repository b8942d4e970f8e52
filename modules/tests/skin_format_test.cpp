/*
 * Tests ParseSkin on skin data built byte by byte, with Parse handing each buffer to ParseSkin and
 * its size as an int. Header and AddEntry lay out an 8-byte header and 8-byte entries, low byte
 * first. One test checks that entries set colours by role. The other checks that each malformed
 * buffer is refused with 0 and leaves the caller's colours untouched.
 */
#include "modules/skin_library/skin_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// ".SHE", version 1, then the entry count.
Bytes Header(unsigned count) {
  // Only the low 16 bits of count are stored, so Header(65) ends in 65, 0.
  return {'.',
          'S',
          'H',
          'E',
          1,
          0,
          static_cast<unsigned char>(count),
          static_cast<unsigned char>(count >> 8)};
}

void AddEntry(Bytes& skin, unsigned role, unsigned colour) {
  // A 16-bit role, two zero bytes, then the colour in four bytes: 0x3B312B becomes 2B 31 3B 00,
  // whose top byte is zero as the refusal cases below require.
  const unsigned char entry[8] = {static_cast<unsigned char>(role),
                                  static_cast<unsigned char>(role >> 8),
                                  0,
                                  0,
                                  static_cast<unsigned char>(colour),
                                  static_cast<unsigned char>(colour >> 8),
                                  static_cast<unsigned char>(colour >> 16),
                                  static_cast<unsigned char>(colour >> 24)};
  skin.insert(skin.end(), entry, entry + 8);
}

int Parse(const Bytes& skin, SkinColours& colours) {
  return ParseSkin(skin.data(), static_cast<int>(skin.size()), &colours);
}

TEST(ParseSkin, ReadsColoursByRoleOverTheDefaults) {
  Bytes skin = Header(4);
  AddEntry(skin, kSkinWindowBackground, 0x3B312B);
  AddEntry(skin, kSkinAccent, 0xA0B52B);
  AddEntry(skin, 99, 0x123456);                     // unknown role: skipped
  AddEntry(skin, kSkinWindowBackground, 0x010203);  // a later entry wins
  skin.push_back(0xEE);                             // trailing bytes are ignored
  SkinColours colours, defaults;
  SkinDefaultColours(&defaults);
  // The test expects roles that are absent from the data, such as the edit text, to come out at
  // the default colours.
  ASSERT_EQ(Parse(skin, colours), 1);
  EXPECT_EQ(colours.colour[kSkinWindowBackground], 0x010203u);
  EXPECT_EQ(colours.colour[kSkinAccent], 0xA0B52Bu);
  EXPECT_EQ(colours.colour[kSkinEditText], defaults.colour[kSkinEditText]);
}

TEST(ParseSkin, RefusesBadDataAndLeavesTheColoursAlone) {
  Bytes good = Header(1);
  AddEntry(good, kSkinWindowText, 0x00FF00);
  struct Case {
    const char* what;
    Bytes skin;
  };
  auto changed = [&good](std::size_t at, unsigned char value) {
    Bytes skin = good;
    skin[at] = value;
    return skin;
  };
  Bytes tooMany = Header(65);
  for (int i = 0; i < 65; ++i) AddEntry(tooMany, kSkinWindowText, 0);
  // Offsets count from the buffer start: 8 + 2 is the first entry's first reserved byte and 8 + 7
  // its colour's top byte. Offset 6 is the count's low byte, so a count of 2 promises 16 entry
  // bytes where only 8 follow.
  const Case cases[] = {
      {"empty", {}},
      {"header only, shorter than 8", Bytes(good.begin(), good.begin() + 7)},
      {"entry cut short", Bytes(good.begin(), good.end() - 1)},
      {"magic .SHF", changed(3, 'F')},
      {"version 2", changed(4, 2)},
      {"no entries", Header(0)},
      {"65 entries", tooMany},
      {"reserved bits set", changed(8 + 2, 1)},
      {"colour with a top byte", changed(8 + 7, 1)},
      {"count beyond the data", changed(6, 2)},
  };
  for (const Case& c : cases) {
    SkinColours colours;
    colours.colour[kSkinWindowText] = 0xABCDEF;
    EXPECT_EQ(Parse(c.skin, colours), 0) << c.what;
    EXPECT_EQ(colours.colour[kSkinWindowText], 0xABCDEFu) << c.what;
  }
  SkinColours colours;
  // Null data and a negative size must be refused as well, whatever the other argument says.
  EXPECT_EQ(ParseSkin(nullptr, 16, &colours), 0);
  EXPECT_EQ(ParseSkin(good.data(), -1, &colours), 0);
}

}  // namespace
