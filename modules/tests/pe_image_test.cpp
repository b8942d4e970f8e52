/*
 * Tests the PE image routines: CheckImage's refusals and image size, CopyImageIntoBlock,
 * ApplyRelocations, ResolveImports, IsOrdinalText, FindExportRva and ReadMappedHeaders. Fixtures
 * are PeBuilder images or raw byte blocks. Most tests map the file first with Map, which runs
 * CheckImage and then CopyImageIntoBlock into a zeroed block, and then run the later stage on that
 * block in the loader's order. Table-driven cases pair a change made to the builder before Build
 * with a corruption made to the bytes after it.
 */
#include "modules/pe_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "modules/tests/pe_builder.h"

namespace quenlo {
namespace {

using testing::PeBuilder;
using testing::Word32;

// Points at the vector's storage, so the vector must outlive the range.
ByteRange RangeOf(const std::vector<std::uint8_t>& bytes) { return {bytes.data(), bytes.size()}; }

// An accepted DLL: one section of 0x200 bytes at 0x1000, entry point inside it.
PeBuilder SmallDll() {
  // The defaults give the DLL flags, SizeOfImage 0x3000 and section alignment 0x1000, and the
  // section spans 0x1000 to 0x1200.
  PeBuilder image;
  image.AddSection(0x1000, 0x200);
  // Non-zero and below SizeOfImage, so the DLL entry-point checks pass.
  image.entryPoint = 0x1010;
  return image;
}

// Maps an image into a zeroed block the way the loader does.
std::vector<std::uint8_t> Map(const std::vector<std::uint8_t>& file) {
  // EXPECT rather than ASSERT, because a helper returning a value cannot use ASSERT. A failed
  // check still yields a block, which is sized by layout.imageSize rather than by SizeOfImage.
  const ImageCheck check = CheckImage(RangeOf(file));
  EXPECT_TRUE(check.Accepted()) << static_cast<int>(check.refusal);
  std::vector<std::uint8_t> block(check.layout.imageSize, 0);
  // The block must be at least layout.imageSize bytes long, as the next test shows.
  EXPECT_TRUE(CopyImageIntoBlock(RangeOf(file), check.layout,
                                 {block.data(), static_cast<std::uint32_t>(block.size())}));
  return block;
}

ImageBlock BlockOf(std::vector<std::uint8_t>& block) {
  return {block.data(), static_cast<std::uint32_t>(block.size())};
}

TEST(CheckImage, RefusesEachBrokenHeaderAndBound) {
  struct Case {
    const char* what;
    std::function<void(PeBuilder&)> change;                   // on the builder
    std::function<void(std::vector<std::uint8_t>&)> corrupt;  // on the built bytes
    ImageRefusal expected;
  };
  // These no-op lambdas fill the slot a case does not use.
  const auto none = [](PeBuilder&) {};
  const auto keep = [](std::vector<std::uint8_t>&) {};
  const Case cases[] = {
      {"accepted", none, keep, ImageRefusal::kNone},
      {"63 bytes", none, [](auto& b) { b.resize(63); }, ImageRefusal::kShorterThanDosHeader},
      {"empty", none, [](auto& b) { b.clear(); }, ImageRefusal::kShorterThanDosHeader},
      {"ZM", none, [](auto& b) { std::swap(b[0], b[1]); }, ImageRefusal::kNoDosSignature},
      {"e_lfanew negative", [](PeBuilder& p) { p.ntHeadersOffset = -4; }, keep,
       ImageRefusal::kNtHeadersPastEnd},
      {"NT headers one byte past the end", none,
       [](auto& b) {
         // That is 311 bytes, one short of the 312 needed to reach the end of the optional header.
         b.resize(64 + 247);  // only the DOS header and 247 bytes of NT headers
       },
       ImageRefusal::kNtHeadersPastEnd},
      {"PE\\0\\1", none, [](auto& b) { b[64 + 3] = 1; }, ImageRefusal::kNoPeSignature},
      {"no executable-image flag", [](PeBuilder& p) { p.characteristics = kDllFlag; }, keep,
       ImageRefusal::kNotExecutableImage},
      {"section table past the end", [](PeBuilder& p) { p.sectionCountOverride = 200; }, keep,
       ImageRefusal::kSectionTablePastEnd},
      {"section alignment 0", [](PeBuilder& p) { p.sectionAlignment = 0; }, keep,
       ImageRefusal::kZeroSectionAlignment},
      {"image size 0",
       [](PeBuilder& p) {
         // With no sections the image size cannot grow to a section's end, so SizeOfImage 0 stays
         // 0. Only the executable flag is set, so entry point 0 is allowed.
         p.sections.clear();
         p.sizeOfImage = 0;
         p.characteristics = kExecutableImageFlag;
       },
       keep, ImageRefusal::kZeroImageSize},
      {"headers larger than the image",
       [](PeBuilder& p) {
         // SizeOfHeaders is 0x200, larger than 0x100. Entry point 0x10 lies inside 0x100, so only
         // the headers are out of bounds.
         p.sections.clear();
         p.sizeOfImage = 0x100;
         p.entryPoint = 0x10;
       },
       keep, ImageRefusal::kHeadersOutsideImage},
      {"section raw data past the end of the bytes",
       [](PeBuilder& p) { p.sections[0].rawPointer = 0x10000; }, keep,
       ImageRefusal::kSectionDataPastEnd},
      {"section raw size past the end of the bytes",
       [](PeBuilder& p) {
         // The data sits at 0x200 in a 0x400-byte file, and 0x200 + 0x201 = 0x401 runs one byte
         // past the end.
         p.sections[0].rawSizeOverridden = true;
         p.sections[0].rawSizeOverride = 0x201;
       },
       keep, ImageRefusal::kSectionDataPastEnd},
      {"section whose end wraps past 2^32",
       [](PeBuilder& p) {
         // 0xFFFFFF00 + 0x200 = 0x100000100, which wraps to 0x100 in 32 bits, so only a wrap-aware
         // check refuses it.
         p.sections[0].virtualAddress = 0xFFFFFF00;
         p.sections[0].virtualSize = 0x200;
       },
       keep, ImageRefusal::kSectionOutsideImage},
      {"DLL entry point 0", [](PeBuilder& p) { p.entryPoint = 0; }, keep,
       ImageRefusal::kZeroEntryPoint},
      {"DLL entry point at the end of the image", [](PeBuilder& p) { p.entryPoint = 0x3000; }, keep,
       ImageRefusal::kEntryPointOutsideImage},
      {"EXE with entry point 0 (never called)",
       [](PeBuilder& p) {
         // Only the executable flag is set, with no DLL flag, so the zero entry point is allowed.
         p.entryPoint = 0;
         p.characteristics = kExecutableImageFlag;
       },
       keep, ImageRefusal::kNone},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh SmallDll.
    PeBuilder builder = SmallDll();
    c.change(builder);
    std::vector<std::uint8_t> bytes = builder.Build();
    c.corrupt(bytes);
    EXPECT_EQ(CheckImage(RangeOf(bytes)).refusal, c.expected) << c.what;
  }
}

TEST(CheckImage, ImageSizeGrowsToTheRoundedEndOfTheFurthestSection) {
  struct Section {
    std::uint32_t virtualAddress, virtualSize, rawSize;
  };
  struct Case {
    std::uint32_t sizeOfImage, alignment;
    std::vector<Section> sections;
    std::uint32_t expected;
  };
  // The expected size is the largest of SizeOfImage and each section's end rounded up to the
  // alignment, where a section ends at its RVA plus the larger of its virtual and raw sizes. For
  // example, 0x1000 + 0x2800 = 0x3800 rounds to 0x4000. A raw size of 0x1400 gives 0x2400, which
  // rounds to 0x3000. 0x1210 with 0x200 alignment gives 0x1400. In the fifth case 0x28000 + 0x200
  // rounds to 0x29000.
  const Case cases[] = {
      {0x3000, 0x1000, {{0x1000, 0x200, 0x200}}, 0x3000},   // SizeOfImage already covers it
      {0x2000, 0x1000, {{0x1000, 0x2800, 0x200}}, 0x4000},  // virtual size rounded up
      {0x2000, 0x1000, {{0x1000, 0x10, 0x1400}}, 0x3000},   // raw size larger than virtual
      {0x1000, 0x200, {{0x1000, 0x210, 0}}, 0x1400},        // finer alignment
      {0, 0x1000, {{0x1000, 0x27000, 0}, {0x28000, 0x100, 0x200}}, 0x29000},  // bss-like first
      {0x8000, 0x1000, {{0x1000, 0x1000, 0x200}, {0x2000, 0x10, 0x200}}, 0x8000},
  };
  for (const Case& c : cases) {
    PeBuilder builder;
    // Executable without the DLL flag, so entry point 0 is accepted.
    builder.characteristics = kExecutableImageFlag;
    builder.sizeOfImage = c.sizeOfImage;
    builder.sectionAlignment = c.alignment;
    for (const Section& s : c.sections) {
      builder.AddSection(s.virtualAddress, s.rawSize);
      // This replaces the virtual size that AddSection set equal to rawSize.
      builder.sections.back().virtualSize = s.virtualSize;
    }
    const ImageCheck check = CheckImage(RangeOf(builder.Build()));
    ASSERT_TRUE(check.Accepted()) << static_cast<int>(check.refusal);
    EXPECT_EQ(check.layout.imageSize, c.expected) << std::hex << c.sizeOfImage;
  }
}

TEST(CopyImageIntoBlock, CopiesTheHeaderTablesAndSectionsWithRawData) {
  PeBuilder builder = SmallDll();
  builder.PutText(0x1000, "first section");
  // The section gets a raw pointer but SizeOfRawData 0, so nothing is copied for it. Its end,
  // 0x2800, still lies inside 0x3000.
  builder.AddSection(0x2000, 0);  // no raw data: stays zero
  builder.sections.back().virtualSize = 0x800;
  std::vector<std::uint8_t> file = builder.Build();
  // Two section headers: SmallDll's and the one just added.
  const std::uint32_t tableEnd = 64 + kNtHeadersSize + 2 * kSectionHeaderSize;
  file[tableEnd] = 0xAA;  // inside SizeOfHeaders but after the section table: not copied
  const std::vector<std::uint8_t> block = Map(file);

  // Everything from the DOS header through the section table is copied byte for byte.
  EXPECT_EQ(0, std::memcmp(block.data(), file.data(), tableEnd));
  EXPECT_EQ(block[tableEnd], 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(&block[0x1000]), "first section");
  // SizeOfImage 0x3000 already covers 0x2000 + 0x800.
  EXPECT_EQ(block.size(), 0x3000u);
}

TEST(CopyImageIntoBlock, RefusesABlockSmallerThanTheImage) {
  const std::vector<std::uint8_t> file = SmallDll().Build();
  const ImageCheck check = CheckImage(RangeOf(file));
  // One byte too small.
  std::vector<std::uint8_t> block(check.layout.imageSize - 1, 0);
  EXPECT_FALSE(CopyImageIntoBlock(RangeOf(file), check.layout, BlockOf(block)));
  // The refusal comes before anything is written into the block.
  EXPECT_EQ(block[0], 0);
}

// A block of 0x2000 bytes with words 0x1000, 0x1004, ... set to 0x10000000 + offset and a
// relocation table at 0x1800 made of the given 16-bit values (block headers included).
struct RelocationFixture {
  // Each word from 0x1000 to 0x10FC holds 0x10000000 plus its own offset, so any change shows up
  // as the added delta.
  std::vector<std::uint8_t> block = std::vector<std::uint8_t>(0x2000, 0);
  RelocationFixture() {
    for (std::uint32_t at = 0x1000; at < 0x1100; at += 4) Put(at, 0x10000000 + at);
  }
  void Put(std::uint32_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) block[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  // Writes the values little-endian from at. A relocation block is its page RVA (two halves), its
  // byte size (two halves), then entries with the type in the top 4 bits and the page offset in
  // the low 12.
  void Table(std::uint32_t at, const std::vector<std::uint16_t>& values) {
    for (std::uint16_t value : values) {
      block[at++] = static_cast<std::uint8_t>(value);
      block[at++] = static_cast<std::uint8_t>(value >> 8);
    }
  }
  std::uint32_t Word(std::uint32_t at) const { return Word32(&block[at]); }
};

TEST(ApplyRelocations, AddsDeltaToHighLowTargetsOnlyAndStopsAtPageZero) {
  RelocationFixture f;
  f.Table(0x1800, {
                      0x1000, 0x0000, 16, 0x0000,  // page 0x1000, 16 bytes: 4 entries
                      0x3000,                      // HIGHLOW at 0x1000
                      0x0004,                      // ABSOLUTE (type 0) naming 0x1004: skipped
                      0x1008,                      // HIGH (type 1): skipped
                      0x300C,                      // HIGHLOW at 0x100C
                      0x1010, 0x0000, 11, 0x0000,  // page 0x1010, odd size 11: one entry
                      0x3000,                      // HIGHLOW at 0x1010
                      0x0000, 0x0000, 0x0000,      // page 0 ends the walk
                      0x0000, 0x3020,              // never read
                  });
  // The directory's 0x100 bytes outrun the table, so the zero page is what ends this walk.
  // 0x10001000 + 0x50000 = 0x10051000.
  ASSERT_TRUE(ApplyRelocations(BlockOf(f.block), {0x1800, 0x100}, 0x00050000));
  EXPECT_EQ(f.Word(0x1000), 0x10051000u);
  // Type 0 and type 1 entries leave their words unchanged.
  EXPECT_EQ(f.Word(0x1004), 0x10001004u);
  EXPECT_EQ(f.Word(0x1008), 0x10001008u);
  EXPECT_EQ(f.Word(0x100C), 0x1005100Cu);
  EXPECT_EQ(f.Word(0x1010), 0x10051010u);
  // This word was named only after the zero page.
  EXPECT_EQ(f.Word(0x1020), 0x10001020u);
}

TEST(ApplyRelocations, DeltaWrapsModulo2To32AndDeltaZeroChangesNothing) {
  RelocationFixture f;
  f.Put(0x1000, 0xFFFFFFF0);
  // One 10-byte block with one HIGHLOW entry at 0x1000, then a zero page.
  f.Table(0x1800, {0x1000, 0, 10, 0, 0x3000, 0, 0, 0, 0});
  const std::vector<std::uint8_t> before = f.block;
  // A zero delta must leave every byte as it was.
  ASSERT_TRUE(ApplyRelocations(BlockOf(f.block), {0x1800, 0x100}, 0));
  EXPECT_EQ(f.block, before);
  ASSERT_TRUE(ApplyRelocations(BlockOf(f.block), {0x1800, 0x100}, 0x20));
  // 0xFFFFFFF0 + 0x20 = 0x100000010, which keeps only 0x10.
  EXPECT_EQ(f.Word(0x1000), 0x10u);
}

TEST(ApplyRelocations, RefusesTablesAndTargetsOutsideTheBlock) {
  struct Case {
    const char* what;
    std::uint32_t tableRva;
    std::vector<std::uint16_t> table;
  };
  // The block is 0x2000 bytes long. 0x1FFC leaves 4 of the 8 header bytes, and 0xFFFFFFFC + 8
  // wraps. Size 0x900 from 0x1800 reaches 0x2100. Entry 0x3FFE names 0x1FFE, whose word crosses
  // 0x2000. Halves 0x0000 and 0x0001 give page 0x10000. From 0x1FF0 two 8-byte blocks reach 0x2000
  // with no zero page.
  const Case cases[] = {
      {"block size 0 (would never advance)", 0x1800, {0x1000, 0, 0, 0}},
      {"block size 7", 0x1800, {0x1000, 0, 7, 0}},
      {"table outside the block", 0x2000, {}},
      {"table header crossing the end", 0x1FFC, {}},
      {"table at an RVA that wraps", 0xFFFFFFFC, {}},
      {"block running past the end", 0x1800, {0x1000, 0, 0x0900, 0}},
      {"target word crossing the end", 0x1800, {0x1000, 0, 10, 0, 0x3FFE}},
      {"target page outside the block", 0x1800, {0x0000, 0x0001, 10, 0, 0x3000}},
      {"no terminating block", 0x1FF0, {0x1000, 0, 8, 0, 0x1000, 0, 8, 0}},
  };
  for (const Case& c : cases) {
    RelocationFixture f;
    // The table is left unwritten where its RVA lies outside the vector, so those cases read
    // zeros.
    if (!c.table.empty()) f.Table(c.tableRva, c.table);
    // The directory claims more than the block holds, so only the block's end stops the walk.
    EXPECT_FALSE(ApplyRelocations(BlockOf(f.block), {c.tableRva, 0x1000}, 0x1000)) << c.what;
  }
}

// The directory's size ends the walk as a zero page does: nothing after it is read.
TEST(ApplyRelocations, StopsAtTheEndOfTheDirectory) {
  struct Case {
    const char* what;
    DataDirectory directory;
    std::vector<std::uint16_t> table;
    std::vector<std::uint32_t> moved;  // the words that gain the delta
  };
  // 16 bytes at 0x1FF0 end exactly at 0x2000, and the trailing type 0 entry is padding. A 12-byte
  // directory holds the first block only. 17 bytes leave 7 after a 10-byte block, fewer than a
  // header needs. A block claiming 12 bytes in a 10-byte directory still applies its second entry,
  // at 0x1004, and ends the walk.
  const Case cases[] = {
      {"table ending exactly at the end of the block",
       {0x1FF0, 16},
       {0x1000, 0, 16, 0, 0x3000, 0x3004, 0x300C, 0x0000},
       {0x1000, 0x1004, 0x100C}},
      {"a block after the directory's end",
       {0x1800, 12},
       {0x1000, 0, 12, 0, 0x3000, 0x3004,  // 12 bytes: the whole directory
        0x1000, 0, 10, 0, 0x3008},         // beyond it: not applied
       {0x1000, 0x1004}},
      {"fewer bytes left than a block header",
       {0x1800, 10 + 7},
       {0x1000, 0, 10, 0, 0x3000,  // 10 bytes, then 7 that cannot hold a header
        0x1000, 0, 10, 0, 0x3008},
       {0x1000}},
      {"a block reaching past the directory's end is the last one",
       {0x1800, 10},
       {0x1000, 0, 12, 0, 0x3000, 0x3004, 0x1000, 0, 10, 0, 0x3008},
       {0x1000, 0x1004}},
  };
  for (const Case& c : cases) {
    RelocationFixture f;
    f.Table(c.directory.virtualAddress, c.table);
    // A copy taken before the walk, so each word can be compared with its old value.
    const RelocationFixture before = f;
    EXPECT_TRUE(ApplyRelocations(BlockOf(f.block), c.directory, 0x100)) << c.what;
    // Only 0x1000 to 0x100C are checked. A moved word gains exactly the 0x100 delta.
    for (std::uint32_t at = 0x1000; at < 0x1010; at += 4) {
      const bool moved = std::find(c.moved.begin(), c.moved.end(), at) != c.moved.end();
      EXPECT_EQ(f.Word(at), before.Word(at) + (moved ? 0x100 : 0)) << c.what << " at " << at;
    }
  }
}

// Records what the import walk asks for and answers from a table.
class FakeLinker : public ImportLinker {
 public:
  // A missing key makes FindFunction return 0.
  std::map<std::string, std::uint32_t> answers;  // "library!function" -> address
  // The log keeps the order of every open and lookup, so tests can check the sequence.
  std::vector<std::string> calls;

  void OpenLibrary(const char* library) override {
    calls.push_back(std::string("open ") + library);
  }
  std::uint32_t FindFunction(const ImportedFunction& f) override {
    // The expected logs show that an ordinal import arrives with its ordinal's decimal text in
    // name, as in "one.dll!12 #12".
    const std::string key = std::string(f.library) + "!" + f.name;
    calls.push_back(key + (f.byOrdinal ? " #" + std::to_string(f.ordinal) : ""));
    auto found = answers.find(key);
    // Returning 0 is what makes the walk stop and fail, as the test at 524 shows.
    return found == answers.end() ? 0 : found->second;
  }
};

// A block of 0x1400 bytes with two import descriptors at 0x1000: "one.dll" imports Alpha by name
// and ordinal 12; "two.dll" imports Beta. OriginalFirstThunk is never set: the walk reads the
// FirstThunk tables only.
PeBuilder ImportImage() {
  PeBuilder image;
  image.characteristics = kExecutableImageFlag;
  // The block ends where the section ends, at 0x1400, which the out-of-bounds cases below rely on.
  image.sizeOfImage = 0x1400;  // the block ends where the section ends
  image.sectionAlignment = 0x200;
  image.AddSection(0x1000, 0x400);
  // 60 bytes make three 20-byte descriptors; the third stays all zero.
  image.directories[kImportDirectory] = {0x1000, 60};
  // Name is at descriptor offset 12 and FirstThunk at 16.
  image.Put32(0x1000 + 12, 0x1100);  // descriptor 1: Name
  image.Put32(0x1000 + 16, 0x1200);  //               FirstThunk
  image.Put32(0x1014 + 12, 0x1110);  // descriptor 2: Name
  image.Put32(0x1014 + 16, 0x1220);  //               FirstThunk
  image.PutText(0x1100, "one.dll");
  image.PutText(0x1110, "two.dll");
  // The zero word at 0x1208 ends one.dll's thunk table, and the one at 0x1224 ends two.dll's.
  image.Put32(0x1200, 0x1300);                             // by name: hint/name at 0x1300
  // The flag selects ordinal import; only the low 16 bits, 0x000C, are the ordinal.
  image.Put32(0x1204, kImportByOrdinalFlag | 0x7FFF000C);  // by ordinal 12 (high bits ignored)
  image.Put32(0x1220, 0x1310);
  image.Put16(0x1300, 0x4242);  // hint, ignored
  // The name follows the 2-byte hint at 0x1300.
  image.PutText(0x1302, "Alpha");
  image.PutText(0x1312, "Beta");
  return image;
}

TEST(ResolveImports, WritesAddressesOverTheFirstThunkTablesByNameAndOrdinal) {
  std::vector<std::uint8_t> block = Map(ImportImage().Build());
  FakeLinker linker;
  linker.answers = {{"one.dll!Alpha", 0xA1}, {"one.dll!12", 0xA2}, {"two.dll!Beta", 0xB1}};
  ASSERT_TRUE(ResolveImports(BlockOf(block), 0x1000, linker));
  EXPECT_EQ(Word32(&block[0x1200]), 0xA1u);
  EXPECT_EQ(Word32(&block[0x1204]), 0xA2u);
  // The terminating entry stays 0.
  EXPECT_EQ(Word32(&block[0x1208]), 0u);
  EXPECT_EQ(Word32(&block[0x1220]), 0xB1u);
  // Each library is opened once, before its own lookups, in descriptor order.
  const std::vector<std::string> expected = {"open one.dll", "one.dll!Alpha", "one.dll!12 #12",
                                             "open two.dll", "two.dll!Beta"};
  EXPECT_EQ(linker.calls, expected);
}

TEST(ResolveImports, StopsAtTheFirstFunctionNotFoundKeepingEarlierEntries) {
  std::vector<std::uint8_t> block = Map(ImportImage().Build());
  FakeLinker linker;
  // The ordinal lookup returns 0.
  linker.answers = {{"one.dll!Alpha", 0xA1}};
  EXPECT_FALSE(ResolveImports(BlockOf(block), 0x1000, linker));
  EXPECT_EQ(Word32(&block[0x1200]), 0xA1u);
  // The ordinal lookup is the last call, so two.dll is never opened.
  EXPECT_EQ(linker.calls.back(), "one.dll!12 #12");
}

TEST(ResolveImports, RefusesTablesAndNamesOutsideTheBlock) {
  struct Case {
    const char* what;
    std::function<void(PeBuilder&)> change;
    std::uint32_t tableRva;
  };
  // 0x1400 is the block's end, and 0x13F0 leaves 16 bytes for a 20-byte descriptor. A first thunk
  // at 0x13FE leaves 2 bytes for a 4-byte entry. A hint/name at 0x13FE holds the hint but leaves
  // no byte for the name.
  const Case cases[] = {
      {"descriptor table outside", [](PeBuilder&) {}, 0x1400},
      {"descriptor crossing the end", [](PeBuilder&) {}, 0x13F0},
      {"library name outside", [](PeBuilder& p) { p.Put32(0x1000 + 12, 0x5000); }, 0x1000},
      {"first thunk crossing the end", [](PeBuilder& p) { p.Put32(0x1000 + 16, 0x13FE); }, 0x1000},
      {"hint/name outside", [](PeBuilder& p) { p.Put32(0x1200, 0x13FE); }, 0x1000},
  };
  for (const Case& c : cases) {
    PeBuilder image = ImportImage();
    c.change(image);
    // These changes keep the file acceptable, so Map still succeeds.
    std::vector<std::uint8_t> block = Map(image.Build());
    FakeLinker linker;
    linker.answers = {{"one.dll!Alpha", 0xA1}, {"one.dll!12", 0xA2}, {"two.dll!Beta", 0xB1}};
    EXPECT_FALSE(ResolveImports(BlockOf(block), c.tableRva, linker)) << c.what;
  }
}

// The library name may lie inside the table that the walk overwrites: here its terminator is
// the low byte of the first entry, and the second entry fills the block's last four bytes.
// The linker must see the name as it was, never the addresses written over its end.
TEST(ResolveImports, LibraryNameSurvivesWritesOverItsTerminator) {
  PeBuilder image = ImportImage();
  // The letters fill 0x13F0 to 0x13F7, and their NUL at 0x13F8 is the first thunk's low byte.
  image.Put32(0x1000 + 12, 0x13F0);                    // Name
  image.Put32(0x1000 + 16, 0x13F8);                    // FirstThunk
  image.Put32(0x1014 + 16, 0);                         // no second descriptor
  image.PutText(0x13F0, "abcdefgh");                   // 8 letters; the NUL is entry 1's low byte
  // Its low byte 00 is the name's terminator until the walk writes 0xA1A1A1A1 there.
  image.Put32(0x13F8, kImportByOrdinalFlag | 0x0100);  // ordinal 256: bytes 00 01 00 80
  image.Put32(0x13FC, 0xFFFFFFFF);                     // ordinal 65535, up to the block's end
  std::vector<std::uint8_t> block = Map(image.Build());
  ASSERT_EQ(block.size(), 0x1400u);
  FakeLinker linker;
  linker.answers = {{"abcdefgh!256", 0xA1A1A1A1}, {"abcdefgh!65535", 0xB2B2B2B2}};
  // The result is ignored: no zero entry fits after 0x13FC, and the test checks only the calls.
  ResolveImports(BlockOf(block), 0x1000, linker);  // false: the table has no 0 entry
  const std::vector<std::string> expected = {"open abcdefgh", "abcdefgh!256 #256",
                                             "abcdefgh!65535 #65535"};
  EXPECT_EQ(linker.calls, expected);
}

TEST(ResolveImports, RefusesTextsThatRunToTheEndOfTheBlock) {
  PeBuilder image = ImportImage();
  // Written straight into raw, because PutText would add a NUL; the last 16 bytes of the block
  // become 'x'.
  for (std::uint32_t at = 0x13F0; at < 0x1400; ++at) image.sections[0].raw[at - 0x1000] = 'x';
  // The 2-byte hint takes 0x13EE and 0x13EF, so the name starts at 0x13F0 and is 'x' up to the
  // block's end.
  image.Put32(0x1200, 0x13F0 - 2);
  std::vector<std::uint8_t> block = Map(image.Build());
  ASSERT_EQ(block.size(), 0x1400u);
  FakeLinker linker;
  EXPECT_FALSE(ResolveImports(BlockOf(block), 0x1000, linker));
}

TEST(IsOrdinalText, OnlyTheExactDecimalTextOfANumberIsAnOrdinal) {
  struct Case {
    const char* text;
    bool ordinal;
  };
  // 65536 passes, so there is no 16-bit limit. 2147483648 exceeds the int32 maximum, while
  // -2147483648 is its minimum. "-0" fails like a leading zero.
  const Case cases[] = {{"6", true},           {"0", true},          {"-3", true},  {"65536", true},
                        {"06", false},         {"+6", false},        {" 6", false}, {"6 ", false},
                        {"6a", false},         {"", false},          {"a", false},  {"-0", false},
                        {"2147483648", false}, {"-2147483648", true}};
  for (const Case& c : cases) {
    std::int32_t number = 0;
    EXPECT_EQ(IsOrdinalText(c.text, number), c.ordinal) << '"' << c.text << '"';
  }
}

// An export directory at 0x1000 with ordinal Base 1 and six functions at 0x1800 + 0x10 * index;
// names stored back to back at 0x1400; the AddressOfNames entries after the first are garbage,
// since the name walk never reads them.
PeBuilder ExportImage(const std::vector<std::pair<std::string, std::uint16_t>>& names) {
  PeBuilder image;
  image.characteristics = kExecutableImageFlag;
  image.AddSection(0x1000, 0x1000);
  image.directories[kExportDirectory] = {0x1000, 0x500};
  // Base at directory offset 16, NumberOfFunctions at 20 and NumberOfNames at 24.
  image.Put32(0x1000 + 16, 1);  // Base
  image.Put32(0x1000 + 20, 6);  // NumberOfFunctions
  image.Put32(0x1000 + 24, static_cast<std::uint32_t>(names.size()));
  // AddressOfFunctions, AddressOfNames and AddressOfNameOrdinals, at offsets 28, 32 and 36.
  image.Put32(0x1000 + 28, 0x1100);
  image.Put32(0x1000 + 32, 0x1200);
  image.Put32(0x1000 + 36, 0x1300);
  for (std::uint32_t i = 0; i < 6; ++i) image.Put32(0x1100 + 4 * i, 0x1800 + 0x10 * i);
  std::uint32_t at = 0x1400;
  image.Put32(0x1200, at);
  for (std::uint32_t i = 0; i < names.size(); ++i) {
    if (i > 0) image.Put32(0x1200 + 4 * i, 0xDEADBEEF);
    image.PutText(at, names[i].first);
    // Each name's entry is a 0-based index into the functions table, stored without Base.
    image.Put16(0x1300 + 2 * i, names[i].second);
    // The next name starts right after this one's NUL.
    at += static_cast<std::uint32_t>(names[i].first.size()) + 1;
  }
  return image;
}

TEST(FindExportRva, FindsByOrdinalTextOrExactName) {
  std::vector<std::uint8_t> block =
      Map(ExportImage({{"Alpha", 0}, {"Beta", 1}, {"SkinH_AttachRes", 5}}).Build());
  struct Case {
    const char* name;
    std::uint32_t expected;
  };
  // Index 5 maps to 0x1800 + 0x50 = 0x1850, and its ordinal text is Base 1 + 5 = "6". Index 0
  // gives "1". Names must match exactly in case and length. "0" is below Base.
  const Case cases[] = {
      {"SkinH_AttachRes", 0x1850},
      {"6", 0x1850},
      {"Alpha", 0x1800},
      {"1", 0x1800},
      {"Beta", 0x1810},
      {"skinh_attachres", 0},
      {"SkinH_AttachRe", 0},
      {"SkinH_AttachResX", 0},
      {"06", 0},
      {"+6", 0},
      {" 6", 0},
      {"7", 0},  // Base + NumberOfFunctions
      {"0", 0},
      {"-1", 0},
      {"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindExportRva(RangeOf(block), c.name), c.expected) << '"' << c.name << '"';
  // A null name is answered with 0.
  EXPECT_EQ(FindExportRva(RangeOf(block), nullptr), 0u);
}

TEST(FindExportRva, GoesOnPastAMatchWhoseFunctionIsZero) {
  // Both entries are named "Twin"; index 2 has its function zeroed, so the match moves on to index
  // 3, at 0x1830.
  PeBuilder image = ExportImage({{"Twin", 2}, {"Twin", 3}});
  image.Put32(0x1100 + 4 * 2, 0);
  std::vector<std::uint8_t> block = Map(image.Build());
  EXPECT_EQ(FindExportRva(RangeOf(block), "Twin"), 0x1830u);
  // "3" is index 2's ordinal (Base 1 + 2), and a zero function yields 0.
  EXPECT_EQ(FindExportRva(RangeOf(block), "3"), 0u);
}

TEST(FindExportRva, ReturnsZeroForBrokenHeadersOrTablesOutsideTheBlock) {
  struct Case {
    const char* what;
    std::function<void(PeBuilder&)> change;
    std::function<void(std::vector<std::uint8_t>&)> corruptBlock;
    const char* name;
  };
  const auto keep = [](std::vector<std::uint8_t>&) {};
  const auto none = [](PeBuilder&) {};
  // The block is 0x3000 bytes long, so 0x2FF0 + 40 crosses its end. Byte 62 is e_lfanew's third
  // byte, which moves the headers past 0x7F0000. Ordinal "2" reads functions entry 1 at 0x3000. An
  // ordinals table at 0x2FFF leaves one byte for a 2-byte entry. A name count of 0x7FFFFFFF runs
  // the name walk off the block without a match.
  const Case cases[] = {
      {"no export directory", [](PeBuilder& p) { p.directories[kExportDirectory].size = 0; }, keep,
       "Alpha"},
      {"export directory outside",
       [](PeBuilder& p) {
         p.directories[kExportDirectory] = {0x2FF0, 40};
       },
       keep, "Alpha"},
      {"MZ overwritten after loading", none, [](auto& b) { b[0] = 0; }, "Alpha"},
      {"PE overwritten after loading", none, [](auto& b) { b[64] = 0; }, "Alpha"},
      {"e_lfanew pointing outside", none, [](auto& b) { b[62] = 0x7F; }, "Alpha"},
      {"functions table outside", [](PeBuilder& p) { p.Put32(0x1000 + 28, 0x2FFC); }, keep, "2"},
      {"names table outside", [](PeBuilder& p) { p.Put32(0x1000 + 32, 0x3000); }, keep, "Alpha"},
      {"name ordinals outside", [](PeBuilder& p) { p.Put32(0x1000 + 36, 0x2FFF); }, keep, "Alpha"},
      {"first name outside", [](PeBuilder& p) { p.Put32(0x1200, 0x3000); }, keep, "Alpha"},
      {"function RVA outside", [](PeBuilder& p) { p.Put32(0x1100, 0x3000); }, keep, "Alpha"},
      {"name count beyond the names", [](PeBuilder& p) { p.Put32(0x1000 + 24, 0x7FFFFFFF); }, keep,
       "Missing"},
  };
  for (const Case& c : cases) {
    PeBuilder image = ExportImage({{"Alpha", 0}});
    c.change(image);
    std::vector<std::uint8_t> block = Map(image.Build());
    c.corruptBlock(block);
    EXPECT_EQ(FindExportRva(RangeOf(block), c.name), 0u) << c.what;
  }
  // An empty range is answered with 0.
  EXPECT_EQ(FindExportRva(ByteRange{}, "Alpha"), 0u);
}

TEST(ReadMappedHeaders, ChecksSignaturesOnlyWhenAsked) {
  PeBuilder image = SmallDll();
  std::vector<std::uint8_t> block = Map(image.Build());
  MappedHeaders headers;
  // true checks the MZ and PE signatures; the entry point and characteristics are read back from
  // the mapped headers.
  ASSERT_TRUE(ReadMappedHeaders(RangeOf(block), true, headers));
  EXPECT_EQ(headers.entryPoint, 0x1010u);
  EXPECT_TRUE(headers.characteristics & kDllFlag);
  block[0] = 'X';
  EXPECT_FALSE(ReadMappedHeaders(RangeOf(block), true, headers));
  // Without the signature check, the altered MZ byte is accepted.
  EXPECT_TRUE(ReadMappedHeaders(RangeOf(block), false, headers));
  // The top byte of e_lfanew, giving 0x7F000040.
  block[63] = 0x7F;  // e_lfanew now outside the block
  EXPECT_FALSE(ReadMappedHeaders(RangeOf(block), false, headers));
}

}  // namespace
}  // namespace quenlo
