// Builds small 32-bit PE images in memory for the loader's tests and the fuzzer's seeds.
//
// An image is a DOS header, the 248-byte NT headers, the section table and each section's raw
// data at a 0x200-aligned file offset. Fields not set are 0, so every case spells out what it
// relies on. Section contents are written through Put32/PutText at RVAs, which keeps fixtures
// readable as "this word at this address".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modules/pe_image.h"

namespace quenlo::testing {

struct TestSection {
  std::uint32_t virtualAddress = 0;
  std::uint32_t virtualSize = 0;
  std::vector<std::uint8_t> raw;  // SizeOfRawData is raw.size() unless rawSizeOverride is set
  std::uint32_t rawPointer = 0;   // 0: placed after the previous section's data
  bool rawSizeOverridden = false;
  std::uint32_t rawSizeOverride = 0;
};

class PeBuilder {
 public:
  std::int32_t ntHeadersOffset = 64;
  std::uint16_t characteristics = kExecutableImageFlag | kDllFlag;
  std::uint32_t entryPoint = 0;
  std::uint32_t imageBase = 0x18000000;
  std::uint32_t sectionAlignment = 0x1000;
  std::uint32_t sizeOfImage = 0x3000;
  DataDirectory directories[16];
  std::vector<TestSection> sections;
  std::uint16_t sectionCountOverride = 0;  // when non-zero, written instead of sections.size()

  // Adds a section of rawSize zero bytes at rva (virtual size the same) and returns its index.
  std::size_t AddSection(std::uint32_t rva, std::uint32_t rawSize);

  // Writes into the section that holds rva; the section must be large enough.
  void Put16(std::uint32_t rva, std::uint16_t value);
  void Put32(std::uint32_t rva, std::uint32_t value);
  void PutText(std::uint32_t rva, const std::string& text);  // with its NUL

  std::vector<std::uint8_t> Build() const;

 private:
  std::uint8_t* At(std::uint32_t rva, std::size_t length);
};

// Little-endian word of a byte vector (for reading results back).
std::uint32_t Word32(const std::uint8_t* at);

}  // namespace quenlo::testing
