/*
 * Binds the embedded skin library image and the built-in skin bytes to one process-wide
 * MemoryModule. The library's attach export is called through its 32-bit address. If the library
 * is not loaded, the export lookup finds nothing and AttachSkin returns 0.
 */
#include "modules/call_address.h"
#include "modules/skin.h"

// The constant byte arrays generated in the build (quenlo_embed and SkinToSource.cmake).
extern const unsigned char kSkinLibraryImage[];
extern const std::size_t kSkinLibraryImage_size;
extern const unsigned char kBuiltinSkin[];
extern const std::size_t kBuiltinSkin_size;

namespace quenlo {

ByteRange SkinLibraryImage() { return {kSkinLibraryImage, kSkinLibraryImage_size}; }

ByteRange BuiltinSkin() { return {kBuiltinSkin, kBuiltinSkin_size}; }

MemoryModule& SkinModule() {
  static MemoryModule skinModule;  // never unloaded: its destructor releases nothing
  return skinModule;
}

void LoadSkinLibrary() { LoadSkinLibraryImage(SkinLibraryImage()); }

// Load's result is dropped. A failed load leaves the module empty, so later lookups give 0.
void LoadSkinLibraryImage(ByteRange image) { SkinModule().Load(image, nullptr, 0); }

std::int32_t AttachSkin(ByteRange skin, const char* text, std::int32_t first, std::int32_t second,
                        std::int32_t third) {
  const std::uint32_t attach = SkinModule().GetFunction("SkinH_AttachRes");
  if (!attach) return 0;
  // An empty text string is passed as address 0, the same as a null one.
  const std::uint32_t textAddress = (text && *text) ? AddressOf(text) : 0;
  return static_cast<std::int32_t>(
      CallAddress(attach, AddressOf(skin.data), static_cast<std::uint32_t>(skin.size), textAddress,
                  static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second),
                  static_cast<std::uint32_t>(third)));
}

}  // namespace quenlo
