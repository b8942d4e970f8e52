// libFuzzer target: arbitrary bytes through every step of loading that needs no operating
// system - the header checks, mapping into a block, base relocations, the import walk, the
// export lookup and reading the mapped headers back. Sanitizers catch any access outside the
// byte array or the block. Real images make good seeds: the skin library and the test images
// of the win32 build, e.g.
//   mkdir corpus && cp build/win32/modules/skin_library/SkinH_EL.dll corpus/
//   cp build/win32/modules/tests/quenlo_*.dll build/win32/modules/tests/quenlo_probe.exe corpus/
//   build/fuzz/modules/pe_image_fuzzer corpus -max_total_time=60 -timeout=10 -max_len=16384
#include <cstddef>
#include <cstdint>
#include <vector>

#include "modules/pe_image.h"

namespace {

// Keeps each run quick: images claiming more than this are checked but not mapped.
constexpr std::uint32_t kLargestMappedImage = 1u << 20;

// Answers every import with a non-zero address, so the walk goes on to the end of each table.
class AnsweringLinker : public quenlo::ImportLinker {
 public:
  void OpenLibrary(const char*) override {}
  std::uint32_t FindFunction(const quenlo::ImportedFunction& function) override {
    return function.byOrdinal ? 0x1000u + function.ordinal : 0x2000u;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quenlo::ByteRange image{data, size};
  const quenlo::ImageCheck check = quenlo::CheckImage(image);
  if (!check.Accepted() || check.layout.imageSize > kLargestMappedImage) return 0;

  std::vector<std::uint8_t> bytes(check.layout.imageSize, 0);
  quenlo::ImageBlock block{bytes.data(), check.layout.imageSize};
  if (!quenlo::CopyImageIntoBlock(image, check.layout, block)) __builtin_trap();

  if (check.layout.relocations.size > 0)
    quenlo::ApplyRelocations(block, check.layout.relocations, 0x00350000);
  if (check.layout.imports.virtualAddress > 0) {
    AnsweringLinker linker;
    quenlo::ResolveImports(block, check.layout.imports.virtualAddress, linker);
  }
  for (const char* name : {"SkinH_AttachRes", "6", "1", "DllMain", ""})
    quenlo::FindExportRva(block.View(), name);
  quenlo::MappedHeaders headers;
  quenlo::ReadMappedHeaders(block.View(), true, headers);
  return 0;
}
