/*
 * Turns the little-endian skin record into one colour per role. Roles that the record leaves out
 * keep the defaults. ParseSkin checks the header, the count and the total length before it reads
 * any entry. It fills a local table and copies it to the caller only when every entry passes, so a
 * refusal leaves the caller's table unchanged.
 */
#include "modules/skin_library/skin_format.h"

static unsigned int Read16(const unsigned char* at) { return at[0] | (at[1] << 8); }

static unsigned int Read32(const unsigned char* at) {
  return (unsigned int)at[0] | ((unsigned int)at[1] << 8) | ((unsigned int)at[2] << 16) |
         ((unsigned int)at[3] << 24);
}

void SkinDefaultColours(SkinColours* colours) {
  colours->colour[0] = 0;
  colours->colour[kSkinWindowBackground] = 0xF0F0F0;
  colours->colour[kSkinWindowText] = 0x000000;
  colours->colour[kSkinButtonFace] = 0xE1E1E1;
  colours->colour[kSkinButtonText] = 0x000000;
  colours->colour[kSkinEditBackground] = 0xFFFFFF;
  colours->colour[kSkinEditText] = 0x000000;
  colours->colour[kSkinAccent] = 0xD77800;
}

int ParseSkin(const unsigned char* data, int length, SkinColours* colours) {
  SkinColours parsed;
  unsigned int count, i;
  if (!data || !colours || length < kSkinHeaderSize) return 0;
  if (data[0] != '.' || data[1] != 'S' || data[2] != 'H' || data[3] != 'E') return 0;
  if (Read16(data + 4) != kSkinFormatVersion) return 0;
  count = Read16(data + 6);
  if (count == 0 || count > kSkinMaxEntries) return 0;
  /* Example: a count of 3 needs at least 8 + 8 * 3 = 32 bytes. The count is at most 64, so the
     product stays small. */
  if ((unsigned int)length < kSkinHeaderSize + kSkinEntrySize * count) return 0;

  SkinDefaultColours(&parsed);
  for (i = 0; i < count; ++i) {
    const unsigned char* entry = data + kSkinHeaderSize + kSkinEntrySize * i;
    const unsigned int role = Read16(entry);
    const unsigned int colour = Read32(entry + 4);
    if (Read16(entry + 2) != 0 || (colour >> 24) != 0) return 0;
    /* Role 0 and roles at or above the limit must still pass the reserved checks, but they are
       skipped. A repeated role keeps its last colour. */
    if (role > 0 && role < kSkinRoleLimit) parsed.colour[role] = colour;
  }
  *colours = parsed;
  return 1;
}
