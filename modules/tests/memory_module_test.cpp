/*
 * Tests MemoryModule, which maps a PE image from bytes, applies its base relocations, resolves
 * imports through an optional resolver before the system lookup, and runs a DLL's entry point.
 * Each test uses the fixture's module. The fixture's TearDown requires Unload to succeed, and its
 * SetUp clears the records that the probe images write through the host functions. Images come
 * from PeBuilder, from the embedded probe DLL and EXE, or from the skin library. Occupied and
 * IsFree show where a block lands and that a failure releases it.
 */
#include "modules/memory_module.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "modules/call_address.h"
#include "modules/skin.h"
#include "modules/tests/pe_builder.h"

extern const unsigned char kProbeDllImage[];
extern const std::size_t kProbeDllImage_size;
extern const unsigned char kProbeExeImage[];
extern const std::size_t kProbeExeImage_size;

namespace quenlo {
namespace {

using testing::PeBuilder;
using testing::Word32;

// Preferred bases are kept below 0x20000000, where Wine leaves the address space free.
constexpr std::uint32_t kProbeDllBase = 0x1C000000;  // quenlo_probe.dll's preferred base
constexpr std::uint32_t kBuiltBase = 0x18000000;     // PeBuilder's default ImageBase
// The skin library's preferred base; a load into free memory is expected to land exactly here.
constexpr std::uint32_t kSkinLibraryBase = 0x10000000;

// ---- What the probe images import from the test ---------------------------------------------

struct EntryCall {
  // The instance and reason an entry point passed to ProbeRecordEntry.
  std::uint32_t instance, reason;
  bool operator==(const EntryCall& other) const {
    return instance == other.instance && reason == other.reason;
  }
};
// Every entry-point call, in order. SetUp clears it, so each test compares against a fresh list.
std::vector<EntryCall> gEntryCalls;
// What the probe's DLL_PROCESS_ATTACH receives from ProbeAttachAnswer; FALSE must make the load
// fail.
int gAttachAnswer = TRUE;
// Each resolver call, recorded as library!function@context; ordinals arrive as decimal text.
std::vector<std::string> gResolverCalls;

// The probe reaches this only through AnsweringResolver, which returns its address for
// ProbeRecordEntry; the imported library exists nowhere on disk.
extern "C" void __cdecl HostRecordEntry(unsigned instance, unsigned reason) {
  gEntryCalls.push_back({instance, reason});
}
extern "C" int __cdecl HostAttachAnswer() { return gAttachAnswer; }
// The answer to the probe's import of ordinal 5.
extern "C" unsigned __cdecl HostValue() { return 0x5151; }

void RecordResolverCall(const char* library, const char* function, std::uint32_t context) {
  // Example: library quenlo_probe_host.dll, function 5 and context 0x1234 are recorded as
  // quenlo_probe_host.dll!5@4660, because the context is written in decimal.
  gResolverCalls.push_back(std::string(library) + "!" + function + "@" + std::to_string(context));
}

// Answers the imports from the test itself; 0 (the system lookup) for everything else.
std::uint32_t __stdcall AnsweringResolver(const char* library, const char* function,
                                          std::uint32_t context) {
  RecordResolverCall(library, function, context);
  // Returning 0 for any other library leaves the import to the system lookup, which finds kernel32
  // and quenlo_ordinals.dll.
  if (lstrcmpiA(library, "quenlo_probe_host.dll") != 0) return 0;
  if (std::strcmp(function, "ProbeRecordEntry") == 0) return AddressOf(HostRecordEntry);
  if (std::strcmp(function, "ProbeAttachAnswer") == 0) return AddressOf(HostAttachAnswer);
  if (std::strcmp(function, "5") == 0) return AddressOf(HostValue);
  return 0;
}

// Records the call but finds nothing, so the host library's imports stay unresolved.
std::uint32_t __stdcall ZeroResolver(const char* library, const char* function,
                                     std::uint32_t context) {
  RecordResolverCall(library, function, context);
  return 0;
}

// ---- Helpers ---------------------------------------------------------------------------------

ByteRange ProbeDll() { return {kProbeDllImage, kProbeDllImage_size}; }
ByteRange ProbeExe() { return {kProbeExeImage, kProbeExeImage_size}; }
ByteRange RangeOf(const std::vector<std::uint8_t>& bytes) { return {bytes.data(), bytes.size()}; }

bool IsFree(std::uint32_t address) {
  MEMORY_BASIC_INFORMATION info = {};
  // A failing query leaves info zeroed, and a zero State is not MEM_FREE, so the answer is then
  // false.
  VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info);
  return info.State == MEM_FREE;
}

// Takes an address range (none for 0) for the lifetime of the object, so that an image
// preferring it has to be loaded elsewhere.
class Occupied {
 public:
  // Address 0 reserves nothing. A failed reservation leaves Holds false, and the tests that need
  // the range assert on that.
  explicit Occupied(std::uint32_t address)
      : memory_(address ? VirtualAlloc(reinterpret_cast<void*>(address), 0x10000, MEM_RESERVE,
                                       PAGE_NOACCESS)
                        : nullptr) {}
  ~Occupied() {
    if (memory_) VirtualFree(memory_, 0, MEM_RELEASE);
  }
  bool Holds() const { return memory_ != nullptr; }

 private:
  void* memory_;
};

// Calls only a non-zero address and otherwise returns 0xDEAD, so a missing export fails the
// comparison instead of jumping to 0.
std::uint32_t Call(std::uint32_t address) { return address ? CallAddress(address) : 0xDEAD; }

// Reads mapped memory at an RVA; this is valid only while the module is loaded.
const std::uint8_t* Mapped(const MemoryModule& module, std::uint32_t rva) {
  return reinterpret_cast<const std::uint8_t*>(module.GetBase() + rva);
}

class MemoryModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEntryCalls.clear();
    gResolverCalls.clear();
    gAttachAnswer = TRUE;
  }
  // Every test must leave the module in a state that unloads; Unload on an empty object also
  // succeeds.
  void TearDown() override { EXPECT_TRUE(module.Unload()); }
  MemoryModule module;
};

// An executable image (no entry point call) with one section at 0x1000: two absolute addresses
// at 0x1000 and 0x1004 with HIGHLOW fixups, two words at 0x1008 and 0x100C named by type-0
// entries, and the relocation table at 0x1800.
PeBuilder RelocatedImage() {
  PeBuilder image;
  image.characteristics = kExecutableImageFlag;
  image.AddSection(0x1000, 0x200);
  // The absolute address of the section's own first word, so after a move it must equal the new
  // base plus 0x1000.
  image.Put32(0x1000, kBuiltBase + 0x1000);
  image.Put32(0x1004, kBuiltBase + 0x1234);
  image.Put32(0x1008, 0x12345678);
  // This value looks like an address, but only a type-0 entry names it, so it must stay as
  // written.
  image.Put32(0x100C, kBuiltBase + 0x100C);
  // The relocation directory: 16 bytes at RVA 0x1180, inside the section's 0x200 bytes.
  image.directories[kRelocationDirectory] = {0x1180, 0x10};
  // One block: page RVA 0x1000 and size 16 (an 8-byte header plus four 16-bit entries). Entries
  // 0x3000 and 0x3004 are HIGHLOW fixups at offsets 0 and 4; 0x0008 and 0x000C are type 0. The
  // trailing zeros lie past the directory's size.
  const std::uint16_t table[] = {0x1000, 0, 16, 0, 0x3000, 0x3004, 0x0008, 0x000C, 0, 0, 0, 0};
  for (std::uint32_t i = 0; i < 12; ++i) image.Put16(0x1180 + 2 * i, table[i]);
  return image;
}

// ---- Refusals -------------------------------------------------------------------------------

TEST_F(MemoryModuleTest, RefusesBrokenImagesAndLeavesNothingAllocated) {
  // The freedness checks below rely on the default base being free before any case runs.
  ASSERT_TRUE(IsFree(kBuiltBase));
  struct Case {
    const char* what;
    std::function<void(PeBuilder&)> change;
    std::function<void(std::vector<std::uint8_t>&)> corrupt;
  };
  const auto none = [](PeBuilder&) {};
  const auto keep = [](std::vector<std::uint8_t>&) {};
  const Case cases[] = {
      // Refused by the header checks, before anything is allocated.
      {"63 bytes", none, [](auto& b) { b.resize(63); }},
      {"no MZ", none, [](auto& b) { b[0] = 'X'; }},
      {"NT headers past the end", none, [](auto& b) { b[60] = 0xF0, b[61] = 0x0F; }},
      {"no PE signature", none, [](auto& b) { b[64] = 'X'; }},
      {"no executable-image flag", [](PeBuilder& p) { p.characteristics = 0; }, keep},
      {"section table past the end", [](PeBuilder& p) { p.sectionCountOverride = 500; }, keep},
      {"section data past the end", [](PeBuilder& p) { p.sections[0].rawPointer = 0x8000; }, keep},
      {"DLL entry point 0",
       [](PeBuilder& p) { p.characteristics = kExecutableImageFlag | kDllFlag; }, keep},
      // Refused once mapped: the block is released again.
      {"relocation block size 0", [](PeBuilder& p) { p.Put32(0x1184, 0); }, keep},
      {"relocation block size 7", [](PeBuilder& p) { p.Put32(0x1184, 7); }, keep},
      {"relocation table outside",
       [](PeBuilder& p) {
         // The relocation directory now starts at RVA 0x7000, beyond the single section at 0x1000.
         p.directories[kRelocationDirectory] = {0x7000, 8};
       },
       keep},
      {"fixup target outside", [](PeBuilder& p) { p.Put32(0x1180, 0x7000); }, keep},
      {"import table outside",
       [](PeBuilder& p) {
         // A 20-byte import descriptor placed at RVA 0x2FF0, beyond the section's 0x200 bytes at
         // 0x1000.
         p.directories[kImportDirectory] = {0x2FF0, 20};
       },
       keep},
  };
  // Each case rebuilds the image, then applies its builder change, then its byte corruption, so no
  // case affects the next.
  for (const Case& c : cases) {
    PeBuilder builder = RelocatedImage();
    c.change(builder);
    std::vector<std::uint8_t> bytes = builder.Build();
    c.corrupt(bytes);
    EXPECT_FALSE(module.Load(RangeOf(bytes))) << c.what;
    EXPECT_EQ(module.GetBase(), 0u) << c.what;
    // Even a refusal after mapping must have released the block at the default base.
    EXPECT_TRUE(IsFree(kBuiltBase)) << c.what;
  }
  // The unchanged image loads, at its preferred base.
  ASSERT_TRUE(module.Load(RangeOf(RelocatedImage().Build())));
  EXPECT_EQ(module.GetBase(), kBuiltBase);
}

// ---- Base relocations -----------------------------------------------------------------------

TEST_F(MemoryModuleTest, AtAFreePreferredBaseRelocationsChangeNothing) {
  const std::vector<std::uint8_t> file = RelocatedImage().Build();
  ASSERT_TRUE(module.Load(RangeOf(file)));
  ASSERT_EQ(module.GetBase(), kBuiltBase);
  const ImageCheck check = CheckImage(RangeOf(file));
  // At the preferred base, the mapped headers and section equal the file bytes; the section's file
  // data sits at offset 0x200.
  EXPECT_EQ(0, std::memcmp(Mapped(module, 0), file.data(), check.layout.headersSize));
  EXPECT_EQ(0, std::memcmp(Mapped(module, 0x1000), &file[0x200], 0x200));
}

TEST_F(MemoryModuleTest, AtATakenBaseEveryHighLowFixupGainsTheDifference) {
  Occupied taken(kBuiltBase);
  ASSERT_TRUE(taken.Holds());
  const std::vector<std::uint8_t> file = RelocatedImage().Build();
  ASSERT_TRUE(module.Load(RangeOf(file)));
  ASSERT_NE(module.GetBase(), kBuiltBase);
  // Example: if the block lands at 0x18010000, delta is 0x10000, and the word at 0x1004 becomes
  // 0x18011234.
  const std::uint32_t delta = module.GetBase() - kBuiltBase;
  EXPECT_EQ(Word32(Mapped(module, 0x1000)), module.GetBase() + 0x1000);
  EXPECT_EQ(Word32(Mapped(module, 0x1004)), kBuiltBase + 0x1234 + delta);
  EXPECT_EQ(Word32(Mapped(module, 0x1008)), 0x12345678u);           // type 0: untouched
  EXPECT_EQ(Word32(Mapped(module, 0x100C)), kBuiltBase + 0x100Cu);  // type 0: untouched
  // The rest of the section, after the four words, must match the file byte for byte.
  EXPECT_EQ(0, std::memcmp(Mapped(module, 0x1010), &file[0x210], 0x200 - 0x10));
}

TEST_F(MemoryModuleTest, ARealDllWorksAtItsPreferredBaseAndRelocated) {
  for (bool preferredTaken : {false, true}) {
    // With 0 no range is taken, so the first pass loads at the preferred base and the second pass
    // is forced elsewhere.
    Occupied taken(preferredTaken ? kProbeDllBase : 0);
    ASSERT_TRUE(module.Load(ProbeDll(), AnsweringResolver)) << preferredTaken;
    EXPECT_EQ(module.GetBase() == kProbeDllBase, !preferredTaken);
    // A pointer initialised to a variable's address holds the variable's mapped address.
    const std::uint32_t counter = module.GetFunction("Probe_Counter");
    ASSERT_NE(counter, 0u);
    EXPECT_EQ(Call(module.GetFunction("Probe_CounterAddress")), counter);
    EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(counter), 40u);
    // Unloaded inside the loop, so the second pass starts empty and TearDown has nothing left to
    // do.
    EXPECT_TRUE(module.Unload());
  }
}

// ---- Imports --------------------------------------------------------------------------------

TEST_F(MemoryModuleTest, ImportsByNameAndOrdinalThroughTheResolverThenTheSystem) {
  // Context 0x1234 is handed to every resolver call; it appears as 4660 in the expected records.
  ASSERT_TRUE(module.Load(ProbeDll(), AnsweringResolver, 0x1234));
  EXPECT_EQ(Call(module.GetFunction("Probe_HostValue")), 0x5151u);     // ordinal, resolver
  EXPECT_EQ(Call(module.GetFunction("Probe_OrdinalSeven")), 0x7777u);  // ordinal, system
  EXPECT_EQ(Call(module.GetFunction("Probe_ProcessId")), GetCurrentProcessId());  // name, system
  for (const char* expected :
       {"quenlo_probe_host.dll!ProbeRecordEntry@4660",
        "quenlo_probe_host.dll!ProbeAttachAnswer@4660", "quenlo_probe_host.dll!5@4660",
        "quenlo_ordinals.dll!7@4660", "KERNEL32.dll!GetCurrentProcessId@4660"}) {
    EXPECT_NE(std::find(gResolverCalls.begin(), gResolverCalls.end(), expected),
              gResolverCalls.end())
        << expected;
  }
}

TEST_F(MemoryModuleTest, AnImportNobodyFindsFailsTheLoadBeforeTheEntryPoint) {
  struct Case {
    const char* what;
    ImportResolver resolver;
  };
  for (const Case& c : {Case{"no resolver", nullptr}, Case{"resolver answering 0", ZeroResolver}}) {
    gResolverCalls.clear();
    // Without an answer for the host library, whose name exists nowhere on disk, the load must
    // fail.
    EXPECT_FALSE(module.Load(ProbeDll(), c.resolver)) << c.what;
    EXPECT_EQ(module.GetBase(), 0u) << c.what;
    EXPECT_TRUE(IsFree(kProbeDllBase)) << c.what;
    // The failure comes before the entry point, so nothing was recorded.
    EXPECT_TRUE(gEntryCalls.empty()) << c.what;
    // A null resolver is never called; ZeroResolver is called and records its calls.
    EXPECT_EQ(gResolverCalls.empty(), c.resolver == nullptr) << c.what;
  }
}

// ---- Entry point ----------------------------------------------------------------------------

TEST_F(MemoryModuleTest, EntryPointSeesAttachOnceAndDetachOnUnload) {
  ASSERT_TRUE(module.Load(ProbeDll(), AnsweringResolver));
  // Instance 0: the loader passes no module handle to the entry point.
  EXPECT_EQ(gEntryCalls, (std::vector<EntryCall>{{0, DLL_PROCESS_ATTACH}}));
  EXPECT_TRUE(module.Unload());
  EXPECT_EQ(gEntryCalls,
            (std::vector<EntryCall>{{0, DLL_PROCESS_ATTACH}, {0, DLL_PROCESS_DETACH}}));
  EXPECT_EQ(module.GetBase(), 0u);
  EXPECT_TRUE(IsFree(kProbeDllBase));
  // A second Unload on the now empty object succeeds without another DETACH.
  EXPECT_TRUE(module.Unload());  // empty: nothing to do
  EXPECT_EQ(gEntryCalls.size(), 2u);
}

TEST_F(MemoryModuleTest, ASecondLoadDetachesTheFirstImage) {
  ASSERT_TRUE(module.Load(ProbeDll(), AnsweringResolver));
  ASSERT_TRUE(module.Load(ProbeDll(), AnsweringResolver));
  EXPECT_EQ(gEntryCalls,
            (std::vector<EntryCall>{
                {0, DLL_PROCESS_ATTACH}, {0, DLL_PROCESS_DETACH}, {0, DLL_PROCESS_ATTACH}}));
  // Landing at the same base again shows that the first image's block was released before the
  // second was mapped.
  EXPECT_EQ(module.GetBase(), kProbeDllBase);  // the first block was released first
  // A failing load on a loaded object still unloads it and leaves the object empty.
  const std::uint8_t broken[] = {'M', 'Z'};
  // Two bytes fail the header checks, after the loaded image has been detached.
  EXPECT_FALSE(module.Load({broken, sizeof broken}));
  EXPECT_EQ(gEntryCalls.back(), (EntryCall{0, DLL_PROCESS_DETACH}));
  EXPECT_EQ(module.GetBase(), 0u);
  EXPECT_TRUE(IsFree(kProbeDllBase));
}

TEST_F(MemoryModuleTest, AnAttachAnsweringFalseGetsDetachAndTheBlockIsReleased) {
  // An attach answering FALSE must fail the load, still receive DETACH, and leave the block
  // released.
  gAttachAnswer = FALSE;
  EXPECT_FALSE(module.Load(ProbeDll(), AnsweringResolver));
  EXPECT_EQ(gEntryCalls,
            (std::vector<EntryCall>{{0, DLL_PROCESS_ATTACH}, {0, DLL_PROCESS_DETACH}}));
  EXPECT_EQ(module.GetBase(), 0u);
  EXPECT_TRUE(IsFree(kProbeDllBase));
}

TEST_F(MemoryModuleTest, AnExecutableLoadsButItsEntryPointNeverRuns) {
  // Its preferred base 0x400000 is the test program's own, so it is also relocated.
  ASSERT_TRUE(module.Load(ProbeExe(), AnsweringResolver));
  // The test program occupies 0x400000, so this load is relocated.
  EXPECT_NE(module.GetBase(), 0x400000u);
  EXPECT_TRUE(gEntryCalls.empty());
  const ImageCheck check = CheckImage(ProbeExe());
  // GetEntryPoint still reports the mapped entry address, although the loader never calls it for
  // an executable.
  EXPECT_EQ(module.GetEntryPoint(), module.GetBase() + check.layout.entryPoint);
  EXPECT_TRUE(module.Unload());
  EXPECT_TRUE(gEntryCalls.empty());
}

// ---- Lookups --------------------------------------------------------------------------------

TEST_F(MemoryModuleTest, GetFunctionOnTheSkinLibraryByNameAndOrdinal) {
  ASSERT_TRUE(module.Load(SkinLibraryImage()));
  EXPECT_EQ(module.GetBase(), kSkinLibraryBase);
  const std::uint32_t attach = module.GetFunction("SkinH_AttachRes");
  ASSERT_NE(attach, 0u);
  // A decimal string names an ordinal: 6 gives the same address as SkinH_AttachRes, and 1 the same
  // as SkinH_GetVersion.
  EXPECT_EQ(module.GetFunction("6"), attach);
  EXPECT_EQ(module.GetFunction("1"), module.GetFunction("SkinH_GetVersion"));
  EXPECT_EQ(Call(module.GetFunction("1")), 1u);
  // Lookups are exact: a different case, a leading zero, a sign, spaces, ordinals 7 and 0, an
  // empty name and a prefix all give 0.
  for (const char* name : {"skinh_attachres", "06", "+6", " 6", "6 ", "7", "0", "", "SkinH_"})
    EXPECT_EQ(module.GetFunction(name), 0u) << '"' << name << '"';
}

TEST_F(MemoryModuleTest, TheSkinLibraryWorksRelocatedToo) {
  Occupied taken(kSkinLibraryBase);
  ASSERT_TRUE(taken.Holds());
  ASSERT_TRUE(module.Load(SkinLibraryImage()));
  // With its base taken, the library moves, and its exports still resolve and run.
  EXPECT_NE(module.GetBase(), kSkinLibraryBase);
  EXPECT_EQ(module.GetFunction("SkinH_AttachRes"), module.GetFunction("6"));
  EXPECT_EQ(Call(module.GetFunction("SkinH_GetVersion")), 1u);
  EXPECT_EQ(Call(module.GetFunction("SkinH_IsAttached")), 0u);
}

TEST_F(MemoryModuleTest, AnEmptyObjectHasNothingToGive) {
  EXPECT_EQ(module.GetBase(), 0u);
  EXPECT_EQ(module.GetEntryPoint(), 0u);
  EXPECT_EQ(module.GetFunction("SkinH_AttachRes"), 0u);
  EXPECT_EQ(module.GetFunction("6"), 0u);
  EXPECT_TRUE(module.Unload());
}

TEST_F(MemoryModuleTest, UnloadRefusesWhenTheMappedHeadersAreGone) {
  ASSERT_TRUE(module.Load(ProbeDll(), AnsweringResolver));
  auto* mapped = reinterpret_cast<std::uint8_t*>(module.GetBase());
  mapped[0] = 'X';  // the image's memory is writable
  // Without MZ at the base, Unload refuses: the object keeps its base, lookups give 0 and no
  // DETACH is sent.
  EXPECT_FALSE(module.Unload());
  EXPECT_EQ(module.GetBase(), kProbeDllBase);
  EXPECT_EQ(module.GetFunction("Probe_Counter"), 0u);
  EXPECT_EQ(gEntryCalls.size(), 1u);  // no DETACH without the headers
  // Restoring the byte lets Unload finish, this time with DETACH.
  mapped[0] = 'M';
  EXPECT_TRUE(module.Unload());
  EXPECT_EQ(gEntryCalls.back(), (EntryCall{0, DLL_PROCESS_DETACH}));
}

TEST_F(MemoryModuleTest, TheDestructorLeavesTheImageMapped) {
  std::uint32_t base = 0;
  {
    MemoryModule scoped;
    ASSERT_TRUE(scoped.Load(ProbeDll(), AnsweringResolver));
    base = scoped.GetBase();
  }
  // The destructor neither sends DETACH nor frees the block, so the test releases the block
  // itself.
  EXPECT_FALSE(IsFree(base));
  EXPECT_EQ(gEntryCalls.size(), 1u);  // no DETACH either
  VirtualFree(reinterpret_cast<void*>(base), 0, MEM_RELEASE);
}

}  // namespace
}  // namespace quenlo
