// Reading and checking 32-bit PE images held as bytes: the parts of loading a DLL from memory
// that need no operating system.
//
// CheckImage validates the headers of an image in a byte array and computes the layout of its
// mapped form (how many bytes to allocate, which bytes go where) without allocating anything.
// The walks that run over the mapped block - copying headers and sections in, base relocations,
// the import table and the export lookup - are plain functions over that block, so the Windows
// loader (memory_module.h) and the native tests and fuzzer run the same code.
//
// Every offset taken from an image is checked against the bytes it points into before it is
// read or written: a hostile image gives a refusal (an ImageRefusal, false or 0), never an
// access outside the byte array or the block. Address arithmetic is 32-bit as on the target:
// an RVA sum wraps modulo 2^32, and a wrapped RVA that lands inside the block is used as the
// target would use it; a range [rva, rva + length) must lie wholly inside the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quenlo {

// Fixed sizes of the structures read. The NT headers are taken to be 248 bytes (a 32-bit optional
// header with 16 data directories) whatever SizeOfOptionalHeader says.
constexpr std::uint32_t kDosHeaderSize = 64;
constexpr std::uint32_t kNtHeadersSize = 248;
constexpr std::uint32_t kSectionHeaderSize = 40;
constexpr std::uint32_t kImportDescriptorSize = 20;
constexpr std::uint32_t kExportDirectorySize = 40;
constexpr std::uint32_t kRelocationBlockHeaderSize = 8;

constexpr std::uint16_t kDosSignature = 0x5A4D;  // "MZ"
constexpr std::uint32_t kPeSignature = 0x4550;   // "PE\0\0"
constexpr std::uint16_t kExecutableImageFlag = 0x0002;
constexpr std::uint16_t kDllFlag = 0x2000;
constexpr std::uint16_t kRelocationHighLow = 3;
constexpr std::uint32_t kImportByOrdinalFlag = 0x80000000;

// Data directory indexes the loader uses.
constexpr int kExportDirectory = 0;
constexpr int kImportDirectory = 1;
constexpr int kRelocationDirectory = 5;

// Bytes to read: an image file, or a mapped block seen read-only.
struct ByteRange {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// A mapped image: the block that the headers and sections are copied into.
struct ImageBlock {
  std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
  ByteRange View() const { return {data, size}; }
};

struct DataDirectory {
  std::uint32_t virtualAddress = 0;
  std::uint32_t size = 0;
};

struct SectionHeader {
  std::uint32_t virtualSize = 0;
  std::uint32_t virtualAddress = 0;
  std::uint32_t sizeOfRawData = 0;
  std::uint32_t pointerToRawData = 0;
};

// Why an image was refused, in the order the checks run. The first six are the loader's own
// header checks; the rest are the bounds this loader adds so that no later step can reach
// outside the byte array or the block.
enum class ImageRefusal {
  kNone,
  kShorterThanDosHeader,    // fewer than 64 bytes
  kNoDosSignature,          // e_magic is not "MZ"
  kNtHeadersPastEnd,        // e_lfanew negative, or e_lfanew + 248 past the end
  kNoPeSignature,           // Signature is not "PE\0\0"
  kNotExecutableImage,      // IMAGE_FILE_EXECUTABLE_IMAGE not set
  kSectionTablePastEnd,     // e_lfanew + 248 + 40 n past the end
  kZeroSectionAlignment,    // a section's end cannot be rounded up to a multiple of 0
  kZeroImageSize,           // the computed image size is 0
  kHeadersOutsideImage,     // the headers copied to the block would not fit in it
  kSectionDataPastEnd,      // a section's raw data lies beyond the end of the byte array
  kSectionOutsideImage,     // a section's raw data would land outside the block
  kZeroEntryPoint,          // a DLL whose entry point is 0 (it would be called at the base)
  kEntryPointOutsideImage,  // a DLL whose entry point lies outside the block
};

// What the loader needs from an image's headers, and the mapped layout computed from them.
struct ImageLayout {
  std::uint32_t ntHeadersOffset = 0;  // e_lfanew
  std::uint16_t characteristics = 0;  // FileHeader.Characteristics
  std::uint32_t entryPoint = 0;       // OptionalHeader.AddressOfEntryPoint (an RVA)
  std::uint32_t imageBase = 0;        // OptionalHeader.ImageBase, the preferred address
  std::uint32_t sectionAlignment = 0;
  std::uint32_t sizeOfImage = 0;
  DataDirectory exports;
  DataDirectory imports;
  DataDirectory relocations;
  std::vector<SectionHeader> sections;  // in table order
  std::uint32_t headersSize = 0;        // e_lfanew + 248 + 40 n: the bytes copied to the block
  std::uint32_t imageSize = 0;          // the size of the block to allocate

  bool IsDll() const { return (characteristics & kDllFlag) != 0; }
};

struct ImageCheck {
  ImageRefusal refusal = ImageRefusal::kNone;
  ImageLayout layout;  // filled as far as the checks got; complete when accepted
  bool Accepted() const { return refusal == ImageRefusal::kNone; }
};

// Checks an image's headers and computes its mapped layout. Touches nothing but the bytes.
ImageCheck CheckImage(ByteRange image);

// Fills a block for an accepted image: the first headersSize bytes of the image at offset 0 and
// each section with raw data (SizeOfRawData > 0 and VirtualAddress != 0) at its VirtualAddress.
// Bytes not written are left as they are (a fresh block is zero). Returns false, having written
// nothing, when the block is smaller than layout.imageSize or the layout does not belong to
// the image.
bool CopyImageIntoBlock(ByteRange image, const ImageLayout& layout, ImageBlock block);

// Applies base relocations: starting at the table's RVA, walks 8-byte block headers until one
// whose page address is 0 or until the table's size is used up (fewer than 8 bytes left; a
// block that reaches past that size is still applied, and is the last one). Each HIGHLOW entry
// adds delta (modulo 2^32) to the 32-bit word it names; entries of other types are skipped.
// Returns false at the first block header or fixup target outside the block, or a block size
// below 8; fixups before it stay applied.
bool ApplyRelocations(ImageBlock block, DataDirectory table, std::uint32_t delta);

// One function an image imports, as handed to the ImportLinker. The texts are valid only during
// the call.
struct ImportedFunction {
  const char* library = nullptr;  // a copy of the descriptor's library name
  const char* name = nullptr;     // in the block, or the ordinal as decimal text
  bool byOrdinal = false;
  std::uint16_t ordinal = 0;  // meaningful when byOrdinal
};

// Where the import walk finds addresses: the Windows loader asks its resolver and the system;
// tests and the fuzzer use fakes.
class ImportLinker {
 public:
  virtual ~ImportLinker() = default;
  // Called once per import descriptor, before its functions.
  virtual void OpenLibrary(const char* library) = 0;
  // The address of one function of the library opened last, or 0 when it cannot be found.
  virtual std::uint32_t FindFunction(const ImportedFunction& function) = 0;
};

// Resolves imports: starting at tableRva, walks 20-byte import descriptors until one whose
// FirstThunk is 0, and overwrites each entry of its FirstThunk table (up to a 0 entry) with the
// address the linker gives. Returns false when the linker gives 0 (entries already written stay
// written) or when a descriptor, a table entry or a name lies outside the block or is not
// NUL-terminated inside it.
bool ResolveImports(ImageBlock block, std::uint32_t tableRva, ImportLinker& linker);

// True when name is the decimal text of the number atoi reads from it (so "6" is an ordinal,
// "06", "+6", " 6" and "6a" are names); the number goes to ordinal.
bool IsOrdinalText(const char* name, std::int32_t& ordinal);

// Looks up an export of a mapped image by name or ordinal (see IsOrdinalText): by ordinal
// through AddressOfFunctions[ordinal - Base]; by name through a walk over the names stored back
// to back from the first AddressOfNames entry, paired with AddressOfNameOrdinals, case-sensitive,
// going on past matches whose function RVA is 0. Returns the function's RVA, or 0 for: headers
// without "MZ"/"PE", no export directory, an ordinal out of range, an unknown name, an RVA of 0,
// an RVA outside the block, or a table that leaves the block.
std::uint32_t FindExportRva(ByteRange block, const char* name);

// The mapped headers that Unload and GetEntryPoint read back.
struct MappedHeaders {
  std::uint16_t characteristics = 0;
  std::uint32_t entryPoint = 0;
};

// Reads the headers at the start of a mapped block. With requireSignatures, "MZ" and "PE\0\0"
// must be in place. False when they are not or when the NT headers lie outside the block.
bool ReadMappedHeaders(ByteRange block, bool requireSignatures, MappedHeaders& headers);

}  // namespace quenlo
