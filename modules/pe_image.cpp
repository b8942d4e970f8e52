#include "modules/pe_image.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/little_endian.h"
#include "base/whole_number.h"

namespace quenlo {
namespace {

// Offsets inside the NT headers (from e_lfanew).
constexpr std::uint32_t kNumberOfSectionsOffset = 6;
constexpr std::uint32_t kCharacteristicsOffset = 22;
constexpr std::uint32_t kEntryPointOffset = 40;
constexpr std::uint32_t kImageBaseOffset = 52;
constexpr std::uint32_t kSectionAlignmentOffset = 56;
constexpr std::uint32_t kSizeOfImageOffset = 80;
constexpr std::uint32_t kDataDirectoriesOffset = 120;
constexpr std::uint32_t kDosNtHeadersPointerOffset = 60;  // e_lfanew in the DOS header

// Offsets inside a section header, an import descriptor and the export directory.
constexpr std::uint32_t kSectionVirtualSize = 8;
constexpr std::uint32_t kSectionVirtualAddress = 12;
constexpr std::uint32_t kSectionSizeOfRawData = 16;
constexpr std::uint32_t kSectionPointerToRawData = 20;
constexpr std::uint32_t kImportName = 12;
constexpr std::uint32_t kImportFirstThunk = 16;
constexpr std::uint32_t kExportBase = 16;
constexpr std::uint32_t kExportNumberOfFunctions = 20;
constexpr std::uint32_t kExportNumberOfNames = 24;
constexpr std::uint32_t kExportAddressOfFunctions = 28;
constexpr std::uint32_t kExportAddressOfNames = 32;
constexpr std::uint32_t kExportAddressOfNameOrdinals = 36;

// True when [offset, offset + length) lies inside a range of size bytes (exact arithmetic).
bool Fits(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return offset <= size && length <= size - offset;
}

// Checked reads from a range; false when the value does not lie wholly inside it.
bool Read16(ByteRange range, std::uint32_t offset, std::uint16_t& value) {
  if (!Fits(offset, 2, range.size)) return false;
  value = ReadLittle16(range.data + offset);
  return true;
}
bool Read32(ByteRange range, std::uint32_t offset, std::uint32_t& value) {
  if (!Fits(offset, 4, range.size)) return false;
  value = ReadLittle32(range.data + offset);
  return true;
}

// The NUL-terminated text at offset, or null when it does not end inside the range.
const char* TextAt(ByteRange range, std::uint32_t offset) {
  if (offset >= range.size) return nullptr;
  const void* end = std::memchr(range.data + offset, 0, range.size - offset);
  return end ? reinterpret_cast<const char*>(range.data + offset) : nullptr;
}

// Writes a number as decimal text (with a minus sign when negative) into a buffer large enough
// for any 32-bit value; returns the text.
const char* DecimalText(std::int32_t number, char (&buffer)[12]) {
  char* at = buffer + sizeof buffer;
  *--at = '\0';
  std::uint32_t magnitude =
      number < 0 ? 0u - static_cast<std::uint32_t>(number) : static_cast<std::uint32_t>(number);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) *--at = '-';
  return at;
}

DataDirectory ReadDirectory(const std::uint8_t* ntHeaders, int index) {
  const std::uint8_t* entry = ntHeaders + kDataDirectoriesOffset + 8 * index;
  return {ReadLittle32(entry), ReadLittle32(entry + 4)};
}

}  // namespace

ImageCheck CheckImage(ByteRange image) {
  ImageCheck check;
  ImageLayout& layout = check.layout;
  auto refuse = [&check](ImageRefusal why) {
    check.refusal = why;
    return check;
  };

  if (image.size < kDosHeaderSize) return refuse(ImageRefusal::kShorterThanDosHeader);
  if (ReadLittle16(image.data) != kDosSignature) return refuse(ImageRefusal::kNoDosSignature);

  const auto ntOffset =
      static_cast<std::int32_t>(ReadLittle32(image.data + kDosNtHeadersPointerOffset));
  if (ntOffset < 0 || !Fits(static_cast<std::uint32_t>(ntOffset), kNtHeadersSize, image.size))
    return refuse(ImageRefusal::kNtHeadersPastEnd);
  layout.ntHeadersOffset = static_cast<std::uint32_t>(ntOffset);
  const std::uint8_t* nt = image.data + layout.ntHeadersOffset;
  if (ReadLittle32(nt) != kPeSignature) return refuse(ImageRefusal::kNoPeSignature);

  layout.characteristics = ReadLittle16(nt + kCharacteristicsOffset);
  layout.entryPoint = ReadLittle32(nt + kEntryPointOffset);
  layout.imageBase = ReadLittle32(nt + kImageBaseOffset);
  layout.sectionAlignment = ReadLittle32(nt + kSectionAlignmentOffset);
  layout.sizeOfImage = ReadLittle32(nt + kSizeOfImageOffset);
  layout.exports = ReadDirectory(nt, kExportDirectory);
  layout.imports = ReadDirectory(nt, kImportDirectory);
  layout.relocations = ReadDirectory(nt, kRelocationDirectory);
  if (!(layout.characteristics & kExecutableImageFlag))
    return refuse(ImageRefusal::kNotExecutableImage);

  const std::uint16_t sectionCount = ReadLittle16(nt + kNumberOfSectionsOffset);
  const std::uint64_t headersSize = std::uint64_t{layout.ntHeadersOffset} + kNtHeadersSize +
                                    std::uint64_t{kSectionHeaderSize} * sectionCount;
  if (headersSize > image.size) return refuse(ImageRefusal::kSectionTablePastEnd);
  layout.headersSize = static_cast<std::uint32_t>(headersSize);

  // The image size: SizeOfImage, grown to the rounded-up end of any section reaching further.
  // The sums wrap modulo 2^32 as on the target; a section that wraps is refused further down.
  layout.imageSize = layout.sizeOfImage;
  const std::uint8_t* table = nt + kNtHeadersSize;
  for (std::uint16_t i = 0; i < sectionCount; ++i) {
    const std::uint8_t* header = table + kSectionHeaderSize * i;
    SectionHeader section;
    section.virtualSize = ReadLittle32(header + kSectionVirtualSize);
    section.virtualAddress = ReadLittle32(header + kSectionVirtualAddress);
    section.sizeOfRawData = ReadLittle32(header + kSectionSizeOfRawData);
    section.pointerToRawData = ReadLittle32(header + kSectionPointerToRawData);
    layout.sections.push_back(section);

    const std::uint32_t alignment = layout.sectionAlignment;
    if (alignment == 0) return refuse(ImageRefusal::kZeroSectionAlignment);
    const std::uint32_t extent = std::max(section.virtualSize, section.sizeOfRawData);
    const std::uint32_t end = section.virtualAddress + extent;
    const std::uint32_t roundedEnd = alignment * ((end + alignment - 1) / alignment);
    layout.imageSize = std::max(layout.imageSize, roundedEnd);
  }
  if (layout.imageSize == 0) return refuse(ImageRefusal::kZeroImageSize);

  if (layout.headersSize > layout.imageSize) return refuse(ImageRefusal::kHeadersOutsideImage);
  for (const SectionHeader& section : layout.sections) {
    if (section.sizeOfRawData == 0 || section.virtualAddress == 0) continue;
    if (!Fits(section.pointerToRawData, section.sizeOfRawData, image.size))
      return refuse(ImageRefusal::kSectionDataPastEnd);
    if (!Fits(section.virtualAddress, section.sizeOfRawData, layout.imageSize))
      return refuse(ImageRefusal::kSectionOutsideImage);
  }
  if (layout.IsDll()) {
    if (layout.entryPoint == 0) return refuse(ImageRefusal::kZeroEntryPoint);
    if (layout.entryPoint >= layout.imageSize) return refuse(ImageRefusal::kEntryPointOutsideImage);
  }
  return check;
}

bool CopyImageIntoBlock(ByteRange image, const ImageLayout& layout, ImageBlock block) {
  if (block.size < layout.imageSize || layout.headersSize > image.size ||
      layout.headersSize > block.size)
    return false;
  for (const SectionHeader& section : layout.sections) {
    if (section.sizeOfRawData == 0 || section.virtualAddress == 0) continue;
    if (!Fits(section.pointerToRawData, section.sizeOfRawData, image.size) ||
        !Fits(section.virtualAddress, section.sizeOfRawData, block.size))
      return false;
  }
  std::memcpy(block.data, image.data, layout.headersSize);
  for (const SectionHeader& section : layout.sections) {
    if (section.sizeOfRawData == 0 || section.virtualAddress == 0) continue;
    std::memcpy(block.data + section.virtualAddress, image.data + section.pointerToRawData,
                section.sizeOfRawData);
  }
  return true;
}

bool ApplyRelocations(ImageBlock block, DataDirectory table, std::uint32_t delta) {
  // The walk ends where the directory ends, so a table that fills the image up to its last
  // byte needs no block header after it; a zero page ends it earlier.
  std::uint32_t offset = table.virtualAddress;
  std::uint32_t left = table.size;  // bytes of the directory not walked yet
  while (left >= kRelocationBlockHeaderSize) {
    if (!Fits(offset, kRelocationBlockHeaderSize, block.size)) return false;
    const std::uint32_t page = ReadLittle32(block.data + offset);
    const std::uint32_t blockSize = ReadLittle32(block.data + offset + 4);
    if (page == 0) return true;
    // A size below 8 would never advance the walk; one past the block would read outside it.
    if (blockSize < kRelocationBlockHeaderSize || !Fits(offset, blockSize, block.size))
      return false;
    const std::uint32_t entryCount = (blockSize - kRelocationBlockHeaderSize) / 2;
    for (std::uint32_t i = 0; i < entryCount; ++i) {
      const std::uint16_t entry =
          ReadLittle16(block.data + offset + kRelocationBlockHeaderSize + 2 * i);
      if ((entry >> 12) != kRelocationHighLow) continue;
      const std::uint32_t target = page + (entry & 0x0FFFu);
      if (!Fits(target, 4, block.size)) return false;
      WriteLittle32(block.data + target, ReadLittle32(block.data + target) + delta);
    }
    if (blockSize >= left) return true;
    left -= blockSize;
    offset += blockSize;  // stays inside the block, so it cannot wrap
  }
  return true;
}

bool ResolveImports(ImageBlock block, std::uint32_t tableRva, ImportLinker& linker) {
  const ByteRange view = block.View();
  for (std::uint32_t offset = tableRva;; offset += kImportDescriptorSize) {
    if (!Fits(offset, kImportDescriptorSize, block.size)) return false;
    const std::uint32_t firstThunk = ReadLittle32(block.data + offset + kImportFirstThunk);
    if (firstThunk == 0) return true;
    const char* libraryText = TextAt(view, ReadLittle32(block.data + offset + kImportName));
    if (!libraryText) return false;
    // A copy: the addresses written into the table below may overwrite the name's terminator
    // when the name lies inside the table, and the linker reads the name at every function.
    const std::string library(libraryText);
    linker.OpenLibrary(library.c_str());

    for (std::uint32_t slot = firstThunk;; slot += 4) {
      std::uint32_t entry = 0;
      if (!Read32(view, slot, entry)) return false;
      if (entry == 0) break;
      ImportedFunction function;
      function.library = library.c_str();
      char ordinalText[12];
      if (entry & kImportByOrdinalFlag) {
        function.byOrdinal = true;
        function.ordinal = static_cast<std::uint16_t>(entry & 0xFFFF);
        function.name = DecimalText(function.ordinal, ordinalText);
      } else {
        function.name = TextAt(view, entry + 2);  // after the 16-bit hint
        if (!function.name) return false;
      }
      const std::uint32_t address = linker.FindFunction(function);
      if (address == 0) return false;
      WriteLittle32(block.data + slot, address);
    }
  }
}

bool IsOrdinalText(const char* name, std::int32_t& ordinal) {
  if (!name) return false;
  ordinal = ReadWholeNumberLeniently(name);
  char text[12];
  return std::strcmp(DecimalText(ordinal, text), name) == 0;
}

std::uint32_t FindExportRva(ByteRange block, const char* name) {
  MappedHeaders headers;
  if (!name || !ReadMappedHeaders(block, true, headers)) return 0;
  const std::uint32_t ntOffset = ReadLittle32(block.data + kDosNtHeadersPointerOffset);
  const DataDirectory directory = ReadDirectory(block.data + ntOffset, kExportDirectory);
  if (directory.size == 0 || !Fits(directory.virtualAddress, kExportDirectorySize, block.size))
    return 0;

  const std::uint8_t* exports = block.data + directory.virtualAddress;
  const std::uint32_t base = ReadLittle32(exports + kExportBase);
  const std::uint32_t functionCount = ReadLittle32(exports + kExportNumberOfFunctions);
  const std::uint32_t nameCount = ReadLittle32(exports + kExportNumberOfNames);
  const std::uint32_t functions = ReadLittle32(exports + kExportAddressOfFunctions);
  const std::uint32_t names = ReadLittle32(exports + kExportAddressOfNames);
  const std::uint32_t nameOrdinals = ReadLittle32(exports + kExportAddressOfNameOrdinals);

  // The RVA of function `index`, or 0 when there is none or it points outside the block.
  auto functionRva = [&](std::int64_t index) -> std::uint32_t {
    std::uint32_t rva = 0;
    if (index < 0 || index >= functionCount) return 0;
    if (!Read32(block, functions + 4 * static_cast<std::uint32_t>(index), rva)) return 0;
    return rva < block.size ? rva : 0;
  };

  std::int32_t ordinal = 0;
  if (IsOrdinalText(name, ordinal)) return functionRva(std::int64_t{ordinal} - base);

  std::uint32_t nameOffset = 0;
  if (nameCount == 0 || !Read32(block, names, nameOffset)) return 0;
  const std::size_t nameLength = std::strlen(name);
  for (std::uint32_t i = 0; i < nameCount; ++i) {
    const char* exported = TextAt(block, nameOffset);
    std::uint16_t index = 0;
    if (!exported || !Read16(block, nameOrdinals + 2 * i, index)) return 0;
    const std::size_t exportedLength = std::strlen(exported);
    if (exportedLength == nameLength && std::memcmp(exported, name, nameLength) == 0) {
      if (std::uint32_t rva = functionRva(index)) return rva;
    }
    nameOffset += static_cast<std::uint32_t>(exportedLength) + 1;
  }
  return 0;
}

bool ReadMappedHeaders(ByteRange block, bool requireSignatures, MappedHeaders& headers) {
  std::uint16_t dosSignature = 0;
  std::uint32_t ntOffset = 0;
  if (!Read16(block, 0, dosSignature) || !Read32(block, kDosNtHeadersPointerOffset, ntOffset))
    return false;
  if (!Fits(ntOffset, kNtHeadersSize, block.size)) return false;
  const std::uint8_t* nt = block.data + ntOffset;
  if (requireSignatures && (dosSignature != kDosSignature || ReadLittle32(nt) != kPeSignature))
    return false;
  headers.characteristics = ReadLittle16(nt + kCharacteristicsOffset);
  headers.entryPoint = ReadLittle32(nt + kEntryPointOffset);
  return true;
}

}  // namespace quenlo
