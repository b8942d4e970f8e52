// Per-pixel cost of BitmapSurface, which the pipeline steps call once or more for every pixel,
// beside a plain loop over the same BMP bytes as the floor; and the cost of decoding a picture
// for the canvas. Run: build/native/imaging/bench/imaging_bitmap_surface_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/little_endian.h"
#include "imaging/bitmap_surface.h"
#include "imaging/bmp_format.h"
#include "imaging/canvas.h"

namespace quenlo {
namespace {

constexpr int kSide = 1000;

// A kSide x kSide picture from the canvas (24 bits, bottom-up), or an 8-bit paletted one.
PictureBytes Picture(int bitsPerPixel) {
  if (bitsPerPixel == 24) return Canvas(kSide, kSide).TakePicture();
  const std::size_t stride = static_cast<std::size_t>(bmp::RowStride(kSide, 8));
  const std::uint32_t offset = bmp::kHeadersSize + 256 * 4;
  PictureBytes bytes(offset + stride * kSide, 0);
  bmp::WriteFileHeader(bytes.data(), static_cast<std::uint32_t>(bytes.size()), offset);
  bmp::WriteInfoHeader(bytes.data() + bmp::kFileHeaderSize, kSide, kSide, 8, 0);
  for (std::uint32_t i = 0; i < 256; ++i) {
    WriteLittle32(bytes.data() + bmp::kHeadersSize + 4 * i, i * 0x010101u);  // grey ramp
  }
  return bytes;
}

void GetPixel(benchmark::State& state) {
  BitmapSurface surface;
  surface.Load(Picture(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    ColourValue sum = 0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) sum += surface.GetPixel(x, y);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(GetPixel)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);

void SetPixel(benchmark::State& state) {
  BitmapSurface surface;
  surface.Load(Picture(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) surface.SetPixel(x, y, (x & 1) ? kWhite : kBlack);
    }
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SetPixel)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);

// The floor: reading the same 24-bit bytes directly.
void RawBytesRead(benchmark::State& state) {
  const PictureBytes bytes = Picture(24);
  const std::size_t stride = 3 * kSide + kSide % 4;
  for (auto _ : state) {
    ColourValue sum = 0;
    for (int y = 0; y < kSide; ++y) {
      const std::uint8_t* p = bytes.data() + bmp::kHeadersSize + (kSide - 1 - y) * stride;
      for (int x = 0; x < kSide; ++x, p += 3) sum += p[2] | p[1] << 8 | p[0] << 16;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RawBytesRead)->Unit(benchmark::kMillisecond);

// Decoding a kSide x kSide BMP for the canvas, and the canvas handing its picture back.
void DecodeAndTake(benchmark::State& state) {
  const PictureBytes bytes = Picture(24);
  Canvas canvas(kSide, kSide);
  for (auto _ : state) {
    canvas.SetPicture(bytes);
    benchmark::DoNotOptimize(canvas.TakePicture());
  }
}
BENCHMARK(DecodeAndTake)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quenlo

BENCHMARK_MAIN();
