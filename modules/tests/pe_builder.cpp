/*
 * Serializes the builder's fields into the bytes of a little-endian PE32 file and lets fixtures
 * write section contents by RVA. Build first lays out file offsets: the headers, then each
 * section's raw data at the next 0x200 boundary unless the section pins its own pointer. It then
 * fills a zeroed vector with the DOS signature, e_lfanew, the NT headers, sixteen data directories
 * and one section table entry per section. Put16, Put32 and PutText go through At, so a section
 * must be added before anything is written into it. Word32 reads a word back for assertions.
 */
#include "modules/tests/pe_builder.h"

#include <cstring>
#include <stdexcept>

namespace quenlo::testing {
namespace {

// Used both to lay out the raw data in the file and as the FileAlignment and SizeOfHeaders
// rounding.
constexpr std::uint32_t kFileAlignment = 0x200;

// Low byte first; indexing is unchecked, so at + 1 must lie inside bytes.
void Write16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Low byte first, so 0x12345678 is stored as 78 56 34 12.
void Write32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Rounds up to a multiple of a non-zero alignment: with 248-byte NT headers and one section, the
// table ends at 64 + 248 + 40 = 0x160, which rounds to 0x200.
std::uint32_t AlignUp(std::uint32_t value, std::uint32_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

}  // namespace

// The caller must supply four readable bytes.
std::uint32_t Word32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// The virtual size starts equal to the raw size, and rawPointer stays 0 so that Build places the
// data; callers change either afterwards.
std::size_t PeBuilder::AddSection(std::uint32_t rva, std::uint32_t rawSize) {
  TestSection section;
  section.virtualAddress = rva;
  section.virtualSize = rawSize;
  section.raw.assign(rawSize, 0);
  sections.push_back(section);
  return sections.size() - 1;
}

// Returns the first section whose raw bytes cover the whole of [rva, rva + length). The bound is
// raw.size(), not virtualSize, so a write into virtual-only space throws. The subtraction runs
// only once rva >= virtualAddress, so it cannot wrap.
std::uint8_t* PeBuilder::At(std::uint32_t rva, std::size_t length) {
  for (TestSection& section : sections) {
    if (rva >= section.virtualAddress &&
        rva - section.virtualAddress + length <= section.raw.size())
      return section.raw.data() + (rva - section.virtualAddress);
  }
  // Throwing makes a fixture that writes to a wrong address fail loudly instead of writing
  // nowhere.
  throw std::out_of_range("PeBuilder: no section holds this address");
}

void PeBuilder::Put16(std::uint32_t rva, std::uint16_t value) {
  std::uint8_t* at = At(rva, 2);
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PeBuilder::Put32(std::uint32_t rva, std::uint32_t value) {
  std::uint8_t* at = At(rva, 4);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Copies size + 1 bytes, so the section must have room for the terminating NUL too.
void PeBuilder::PutText(std::uint32_t rva, const std::string& text) {
  std::memcpy(At(rva, text.size() + 1), text.c_str(), text.size() + 1);
}

std::vector<std::uint8_t> PeBuilder::Build() const {
  // A negative e_lfanew is written as given, with the headers themselves at 64.
  const std::uint32_t ntOffset =
      ntHeadersOffset < 0 ? 64 : static_cast<std::uint32_t>(ntHeadersOffset);
  // SizeOfHeaders, and the first automatic raw pointer, are this value rounded up to
  // kFileAlignment.
  const std::uint32_t tableEnd = ntOffset + kNtHeadersSize + kSectionHeaderSize * sections.size();
  std::uint32_t fileSize = AlignUp(tableEnd, kFileAlignment);
  std::vector<std::uint32_t> rawPointers;
  for (const TestSection& section : sections) {
    // SmallDll's section is placed at 0x200 and moves fileSize to 0x400. A pinned rawPointer
    // neither moves fileSize nor grows the file, so it can point past the end.
    const std::uint32_t pointer = section.rawPointer ? section.rawPointer : fileSize;
    rawPointers.push_back(pointer);
    if (!section.rawPointer)
      fileSize = AlignUp(pointer + static_cast<std::uint32_t>(section.raw.size()), kFileAlignment);
  }

  // Zero-filled, so every field Build does not write reads as 0.
  std::vector<std::uint8_t> bytes(fileSize, 0);
  Write16(bytes, 0, kDosSignature);
  // Written from the signed field, so -4 appears as 0xFFFFFFFC while the headers themselves sit at
  // 64.
  Write32(bytes, 60, static_cast<std::uint32_t>(ntHeadersOffset));
  Write32(bytes, ntOffset, kPeSignature);
  Write16(bytes, ntOffset + 4, 0x014C);  // i386
  // The override lets the header claim more entries than the table holds.
  Write16(
      bytes, ntOffset + 6,
      sectionCountOverride ? sectionCountOverride : static_cast<std::uint16_t>(sections.size()));
  // The COFF header starts at +4 and the optional header at +24. 224 bytes of optional header end
  // at +248, where the section table begins.
  Write16(bytes, ntOffset + 20, 224);  // SizeOfOptionalHeader
  Write16(bytes, ntOffset + 22, characteristics);
  Write16(bytes, ntOffset + 24, 0x010B);  // PE32
  Write32(bytes, ntOffset + 40, entryPoint);
  Write32(bytes, ntOffset + 52, imageBase);
  Write32(bytes, ntOffset + 56, sectionAlignment);
  Write32(bytes, ntOffset + 60, kFileAlignment);
  Write32(bytes, ntOffset + 80, sizeOfImage);
  Write32(bytes, ntOffset + 84, AlignUp(tableEnd, kFileAlignment));  // SizeOfHeaders
  Write32(bytes, ntOffset + 116, 16);                                // NumberOfRvaAndSizes
  // The data directories start at optional-header offset 96, with 8 bytes each: an RVA and a size.
  for (int i = 0; i < 16; ++i) {
    Write32(bytes, ntOffset + 120 + 8 * i, directories[i].virtualAddress);
    Write32(bytes, ntOffset + 124 + 8 * i, directories[i].size);
  }
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const TestSection& section = sections[i];
    const std::size_t header = ntOffset + kNtHeadersSize + kSectionHeaderSize * i;
    // Every section has the same name; the other 3 of its 8 name bytes stay 0.
    std::memcpy(&bytes[header], ".sect", 5);
    Write32(bytes, header + 8, section.virtualSize);
    Write32(bytes, header + 12, section.virtualAddress);
    // An overridden SizeOfRawData can claim more bytes than are copied.
    Write32(bytes, header + 16,
            section.rawSizeOverridden ? section.rawSizeOverride
                                      : static_cast<std::uint32_t>(section.raw.size()));
    Write32(bytes, header + 20, rawPointers[i]);
    // Data is copied only if it fits the file, so a pointer pinned past fileSize leaves only the
    // header entry.
    if (!section.raw.empty() && rawPointers[i] + section.raw.size() <= bytes.size())
      std::memcpy(&bytes[rawPointers[i]], section.raw.data(), section.raw.size());
  }
  return bytes;
}

}  // namespace quenlo::testing
