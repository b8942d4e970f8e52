// Measures the peak address space that picture loading takes per pixel, the figure from which
// kMaxPicturePixels is set (a 32-bit program has 2 GB, or 4 GB when large-address-aware).
//
//   imaging_load_memory [WIDTH HEIGHT]
//
// Each case runs in a child process of its own (fork), so that one case's freed memory does
// not hide the next one's peak: the child reads its virtual size before the load and its peak
// virtual size (VmPeak) after it. Cases: JPEG files, baseline and progressive (whose
// coefficients libjpeg holds for the whole picture), of an all-black picture (every pixel a
// point: the largest PointList) and an all-white one (no point); each loaded once into an
// empty program state, and once more over the state the first load left (the previous
// picture, its points and its kept original stay whole until the new one is in place).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "imaging/picture_operations.h"

namespace {

std::vector<std::uint8_t> SolidJpeg(int width, int height, std::uint8_t level, bool progressive) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3, level);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

// A field of /proc/self/status in kB.
long long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::string(field).size());
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 4000;
  const int height = argc > 2 ? std::atoi(argv[2]) : 3000;
  const double pixels = static_cast<double>(width) * height;
  std::printf("peak address space of picture loading, %d x %d, in bytes per pixel\n", width,
              height);
  for (bool progressive : {false, true}) {
    for (std::uint8_t level : {std::uint8_t{0}, std::uint8_t{255}}) {
      const std::vector<std::uint8_t> jpeg = SolidJpeg(width, height, level, progressive);
      for (int loads : {1, 2}) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
          quenlo::Canvas canvas(quenlo::kFormCanvasWidth, quenlo::kFormCanvasHeight);
          quenlo::PointList points;
          quenlo::ConversionSource source;  // the original, kept as the main window keeps it
          const long long start = StatusKb("VmSize:");
          for (int load = 0; load < loads; ++load) {
            quenlo::TryLoadPictureBytes(canvas, points, jpeg, 150, 0, quenlo::ScanOrder::kRows,
                                        quenlo::DrawingSize(), &source);
          }
          const long long peak = StatusKb("VmPeak:");
          std::printf("%-12s %-6s %-28s %6.1f  (points %zu)\n",
                      progressive ? "progressive" : "baseline", level == 0 ? "black" : "white",
                      loads == 1 ? "into an empty state" : "over a picture of that size",
                      static_cast<double>(peak - start) * 1024 / pixels, points.size());
          std::fflush(stdout);
          std::_Exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
      }
    }
  }
  return 0;
}
