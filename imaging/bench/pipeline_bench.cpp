// Benchmarks of the pipeline steps on real line drawings (ImageMagick's wizard: and logo:
// scaled to 1920 pixels wide, made on first run in the build tree), with in the same run:
// - thinning: the production version against the plain sweep and OpenCV's thinning
//   (Zhang-Suen and Guo-Hall, when OpenCV was found);
// - black and white plus point extraction of a 1920 x 1080 picture, as the two steps one after
//   the other and as the picture operations run them in one go, against libjpeg-turbo's
//   decoding of that picture as a JPEG;
// - picture loading of that JPEG (decoding, black and white, points, the result back on the
//   canvas) against the program's own decoding of it alone.
// The ratios are printed after the table; with --benchmark_repetitions, from the medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#ifdef QUENLO_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/ximgproc.hpp>
#endif

#include "base/little_endian.h"
#include "imaging/black_and_white.h"
#include "imaging/bmp_format.h"
#include "imaging/canvas.h"
#include "imaging/convert_and_extract.h"
#include "imaging/inversion.h"
#include "imaging/picture_operations.h"
#include "imaging/point_extraction.h"
#include "imaging/thinning.h"

namespace quenlo {
namespace {

const std::filesystem::path kPictureDir = QUENLO_BENCH_PICTURES_DIR;
constexpr std::int32_t kThreshold = 150;
using ThinFunction = PictureBytes (*)(PictureBytes&, PointList&, const PumpEvents&);

struct BenchPicture {
  const char* name;
  const char* file;
  const char* convertArguments;
};
const BenchPicture kPictures[] = {
    {"wizard", "wizard.png", "wizard: -resize 1920x"},
    {"logo", "logo.png", "logo: -resize 1920x"},
};
// The picture of the pipeline-against-decoding comparison, 1920 x 1080.
const BenchPicture kPicture1080 = {
    "wizard1080", "wizard1080.jpg",
    "wizard: -resize 1920x1080 -background white -gravity center -extent 1920x1080 -quality 90"};

std::filesystem::path MakePicture(const BenchPicture& picture) {
  const std::filesystem::path path = kPictureDir / picture.file;
  if (!std::filesystem::exists(path)) {
    std::filesystem::create_directories(kPictureDir);
    const std::string command =
        std::string("/usr/bin/convert ") + picture.convertArguments + " '" + path.string() + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
  }
  return path;
}

// The picture as the canvas hands it to the pipeline after picture loading.
PictureBytes CanvasPicture(const BenchPicture& picture) {
  const std::vector<std::uint8_t> bytes = ReadFileBytes(MakePicture(picture));
  const PictureSize size = PictureSizeOfBytes(bytes);
  Canvas canvas(size.width, size.height);
  canvas.SetPicture(bytes);
  return canvas.TakePicture();
}

struct Inputs {
  PictureBytes canvasPicture;
  PictureBytes blackAndWhite;  // after point extraction with strength 0: thinning's input
};

const Inputs& InputsOf(const BenchPicture& picture) {
  static std::map<std::string, Inputs> cache;
  auto found = cache.find(picture.name);
  if (found != cache.end()) return found->second;
  Inputs inputs;
  inputs.canvasPicture = CanvasPicture(picture);
  PointList points;
  inputs.blackAndWhite =
      ExtractPoints(ToBlackAndWhite(inputs.canvasPicture, kThreshold), 0, points, ScanOrder::kRows);
  return cache.emplace(picture.name, std::move(inputs)).first->second;
}

void BlackAndWhite(benchmark::State& state, const BenchPicture* picture) {
  const PictureBytes& input = InputsOf(*picture).canvasPicture;
  for (auto _ : state) benchmark::DoNotOptimize(ToBlackAndWhite(input, kThreshold));
}

void Points(benchmark::State& state, const BenchPicture* picture, ScanOrder order) {
  const PictureBytes& input = InputsOf(*picture).blackAndWhite;
  PointList points;
  for (auto _ : state) benchmark::DoNotOptimize(ExtractPoints(input, 0, points, order));
  state.counters["points"] = static_cast<double>(points.size());
}

void Invert(benchmark::State& state, const BenchPicture* picture) {
  const PictureBytes& input = InputsOf(*picture).blackAndWhite;
  for (auto _ : state) benchmark::DoNotOptimize(InvertColours(input));
}

void Thin(benchmark::State& state, const BenchPicture* picture, ThinFunction thin) {
  const PictureBytes& input = InputsOf(*picture).blackAndWhite;
  PointList points;
  long long pumps = 0;
  for (auto _ : state) {
    PictureBytes picture = input;
    pumps = 0;
    benchmark::DoNotOptimize(thin(picture, points, [&pumps] { ++pumps; }));
  }
  const std::uint8_t* info = input.data() + bmp::kFileHeaderSize;
  const int width = static_cast<int>(ReadLittle32(info + bmp::kWidthField));
  const int height = static_cast<int>(ReadLittle32(info + bmp::kHeightField));
  state.counters["cycles"] = static_cast<double>(pumps) / (width - 2 + height - 2);
  state.counters["points"] = static_cast<double>(points.size());
}

// Black and white plus point extraction as the two steps one after the other.
void Pipeline(benchmark::State& state, ScanOrder order) {
  const PictureBytes& input = InputsOf(kPicture1080).canvasPicture;
  PointList points;
  for (auto _ : state)
    benchmark::DoNotOptimize(ExtractPoints(ToBlackAndWhite(input, kThreshold), 0, points, order));
  state.counters["points"] = static_cast<double>(points.size());
}

// The same as the picture operations run it, in one working copy. The picture operations hand
// over the canvas's freshly taken picture; here the copy of the input is timed too.
void PipelineInOneGo(benchmark::State& state, ScanOrder order) {
  const PictureBytes& input = InputsOf(kPicture1080).canvasPicture;
  PointList points;
  for (auto _ : state)
    benchmark::DoNotOptimize(ConvertAndExtractPoints(input, kThreshold, 0, points, order));
  state.counters["points"] = static_cast<double>(points.size());
}

// libjpeg-turbo decoding to RGB rows. `freshBuffer`: into a newly allocated picture each
// time, as a decoder that hands out pictures does (and as every pipeline step allocates its
// result); otherwise into one buffer reused across iterations.
void DecodeJpeg(benchmark::State& state, bool freshBuffer) {
  const std::vector<std::uint8_t> jpeg = ReadFileBytes(MakePicture(kPicture1080));
  std::vector<std::uint8_t> reused;
  for (auto _ : state) {
    jpeg_decompress_struct decoder;
    jpeg_error_mgr errors;
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    const std::size_t stride = static_cast<std::size_t>(decoder.output_width) * 3;
    std::vector<std::uint8_t> fresh;
    std::vector<std::uint8_t>& pixels = freshBuffer ? fresh : reused;
    pixels.resize(stride * decoder.output_height);
    while (decoder.output_scanline < decoder.output_height) {
      JSAMPROW row = pixels.data() + stride * decoder.output_scanline;
      jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    benchmark::DoNotOptimize(pixels.data());
  }
}

// The program's decoding of the 1920 x 1080 JPEG into a canvas picture, alone.
void DecodePicture1080(benchmark::State& state) {
  const std::vector<std::uint8_t> jpeg = ReadFileBytes(MakePicture(kPicture1080));
  for (auto _ : state) {
    DecodedPicture picture;
    benchmark::DoNotOptimize(DecodePicture(jpeg.data(), jpeg.size(), picture));
  }
}

// Picture loading of the same JPEG, already read into memory: decoding, black and white,
// points and the cleaned picture set back on the canvas.
void LoadPicture1080(benchmark::State& state, ScanOrder order) {
  const std::vector<std::uint8_t> jpeg = ReadFileBytes(MakePicture(kPicture1080));
  Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
  PointList points;
  for (auto _ : state) LoadPictureBytes(canvas, points, jpeg, kThreshold, 0, order);
  state.counters["points"] = static_cast<double>(points.size());
}

#ifdef QUENLO_HAVE_OPENCV
// OpenCV thins white strokes on black: the black pixels of the picture become 255.
cv::Mat StrokesOf(const PictureBytes& blackAndWhite) {
  const std::uint8_t* info = blackAndWhite.data() + bmp::kFileHeaderSize;
  const int width = static_cast<int>(ReadLittle32(info + bmp::kWidthField));
  const int height = static_cast<int>(ReadLittle32(info + bmp::kHeightField));
  const std::size_t stride = static_cast<std::size_t>(bmp::RowStride(width, 24));
  cv::Mat strokes(height, width, CV_8UC1);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* pixel =
        blackAndWhite.data() + bmp::kHeadersSize + (height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) strokes.at<std::uint8_t>(y, x) = pixel[3 * x] == 0 ? 255 : 0;
  }
  return strokes;
}

void OpenCvThin(benchmark::State& state, const BenchPicture* picture, int type) {
  const cv::Mat strokes = StrokesOf(InputsOf(*picture).blackAndWhite);
  cv::Mat thinned;
  for (auto _ : state) cv::ximgproc::thinning(strokes, thinned, type);
  state.counters["points"] = cv::countNonZero(thinned);
}
#endif

// "Thin/wizard/iterations:2" -> "Thin/wizard".
std::string NameWithoutIterations(const std::string& name) {
  const std::size_t at = name.find("/iterations:");
  return at == std::string::npos ? name : name.substr(0, at);
}

// Keeps each benchmark's CPU time per iteration (in ns) for the ratios: CPU time, because on a
// shared machine the wall time also counts waiting for a core. With repetitions, the median
// of the repetitions (reported after them) is the one kept.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median)
        times[NameWithoutIterations(run.run_name.str())] =
            run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
            benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

void PrintRatio(const RecordingReporter& reporter, const std::string& slow, const std::string& fast,
                const char* meaning) {
  auto slowTime = reporter.times.find(slow);
  auto fastTime = reporter.times.find(fast);
  if (slowTime == reporter.times.end() || fastTime == reporter.times.end()) return;
  std::printf("%-66s %8.2f\n", meaning, slowTime->second / fastTime->second);
}

void RegisterAll() {
  for (const BenchPicture& picture : kPictures) {
    const std::string name = picture.name;
    benchmark::RegisterBenchmark(("BlackAndWhite/" + name).c_str(), BlackAndWhite, &picture)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PointsRows/" + name).c_str(), Points, &picture, ScanOrder::kRows)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PointsColumns/" + name).c_str(), Points, &picture,
                                 ScanOrder::kColumns)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Invert/" + name).c_str(), Invert, &picture)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ThinLines/" + name).c_str(), Thin, &picture, &ThinLines)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ThinLinesReference/" + name).c_str(), Thin, &picture,
                                 &ThinLinesReference)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
#ifdef QUENLO_HAVE_OPENCV
    benchmark::RegisterBenchmark(("OpenCvZhangSuen/" + name).c_str(), OpenCvThin, &picture,
                                 static_cast<int>(cv::ximgproc::THINNING_ZHANGSUEN))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(("OpenCvGuoHall/" + name).c_str(), OpenCvThin, &picture,
                                 static_cast<int>(cv::ximgproc::THINNING_GUOHALL))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
#endif
  }
  benchmark::RegisterBenchmark("Pipeline1080/rows", Pipeline, ScanOrder::kRows)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Pipeline1080/columns", Pipeline, ScanOrder::kColumns)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PipelineInOneGo1080/rows", PipelineInOneGo, ScanOrder::kRows)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PipelineInOneGo1080/columns", PipelineInOneGo, ScanOrder::kColumns)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("DecodeJpeg1080/fresh", DecodeJpeg, true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("DecodeJpeg1080/reused", DecodeJpeg, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("DecodePicture1080", DecodePicture1080)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("LoadPicture1080/rows", LoadPicture1080, ScanOrder::kRows)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("LoadPicture1080/columns", LoadPicture1080, ScanOrder::kColumns)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace quenlo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  quenlo::RegisterAll();
  quenlo::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nRatios (CPU times of the first over the second, from this run):\n");
  for (const quenlo::BenchPicture& picture : quenlo::kPictures) {
    const std::string name = picture.name;
    quenlo::PrintRatio(reporter, "ThinLinesReference/" + name, "ThinLines/" + name,
                       ("plain sweep / production thinning, " + name).c_str());
    quenlo::PrintRatio(reporter, "OpenCvZhangSuen/" + name, "ThinLines/" + name,
                       ("OpenCV Zhang-Suen / production thinning, " + name).c_str());
    quenlo::PrintRatio(reporter, "OpenCvGuoHall/" + name, "ThinLines/" + name,
                       ("OpenCV Guo-Hall / production thinning, " + name).c_str());
    quenlo::PrintRatio(reporter, "OpenCvZhangSuen/" + name, "ThinLinesReference/" + name,
                       ("OpenCV Zhang-Suen / plain sweep, " + name).c_str());
  }
  for (const char* order : {"rows", "columns"}) {
    quenlo::PrintRatio(
        reporter, std::string("LoadPicture1080/") + order, "DecodePicture1080",
        (std::string("picture loading (") + order + ") / decoding alone (goal 1.5)").c_str());
  }
  for (const char* order : {"rows", "columns"}) {
    for (const char* buffer : {"fresh", "reused"}) {
      for (const char* road : {"Pipeline1080", "PipelineInOneGo1080"}) {
        const std::string steps = road == std::string("Pipeline1080") ? "two steps" : "in one go";
        quenlo::PrintRatio(reporter, std::string(road) + "/" + order,
                           std::string("DecodeJpeg1080/") + buffer,
                           ("black and white + points, " + steps + " (" + order +
                            ") / JPEG decoding (" + buffer + " buffer)")
                               .c_str());
      }
    }
  }
  benchmark::Shutdown();
  return 0;
}
