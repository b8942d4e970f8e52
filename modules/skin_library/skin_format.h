/* The skin data format of our skin library, read by SkinH_AttachRes.
 *
 * A skin is a small binary record, all numbers little-endian:
 *   offset 0   4 bytes   ".SHE"
 *   offset 4   16 bits   format version, 1
 *   offset 6   16 bits   n, the number of colour entries, 1 to 64
 *   offset 8   n entries of 8 bytes each:
 *                16 bits  role (SkinRole below; unknown roles are skipped)
 *                16 bits  0
 *                32 bits  colour 0x00BBGGRR (the top byte must be 0), so the bytes read R, G, B, 0
 * Bytes after the entries are ignored. A role missing from the skin keeps its default colour.
 *
 * Plain C without any library, so that the skin library (built without a C runtime) and the
 * native tests compile the same parser. */
#ifndef QUENLO_SKIN_FORMAT_H
#define QUENLO_SKIN_FORMAT_H

#ifdef __cplusplus
extern "C" {
#endif

enum SkinRole {
  kSkinWindowBackground = 1,
  kSkinWindowText = 2,
  kSkinButtonFace = 3,
  kSkinButtonText = 4,
  kSkinEditBackground = 5,
  kSkinEditText = 6,
  kSkinAccent = 7, /* button borders and pressed buttons */
  kSkinRoleLimit = 8
};

enum { kSkinHeaderSize = 8, kSkinEntrySize = 8, kSkinMaxEntries = 64, kSkinFormatVersion = 1 };

typedef struct SkinColours {
  unsigned int colour[kSkinRoleLimit]; /* indexed by SkinRole; index 0 unused */
} SkinColours;

/* The colours a skin starts from before its entries are read. */
void SkinDefaultColours(SkinColours* colours);

/* Reads length bytes of skin data into *colours (defaults first, then the entries). Returns 1,
 * or 0 - leaving *colours untouched - for null data, a wrong magic or version, an entry count
 * of 0 or above 64, entries beyond length, or an entry with non-zero reserved bits. */
int ParseSkin(const unsigned char* data, int length, SkinColours* colours);

#ifdef __cplusplus
}
#endif

#endif
