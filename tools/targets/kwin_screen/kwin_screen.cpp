// quenlo-kwin-screen X Y W H: the screen area as a binary PPM (P6) on standard output, read
// through KWin's ScreenShot2 D-Bus call as the kde route reads it (drawing/kwin_screenshot.h),
// for x_screen.py under a headless KWin (tools/targets/kde.sh allows it by a desktop file).
// Exit status 1, with the reason on standard error, when KWin refuses or the read fails; 2 on a
// bad command line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/kwin_screenshot.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: quenlo-kwin-screen X Y W H\n");
    return 2;
  }
  long values[4];
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    values[i] = std::strtol(argv[i + 1], &end, 10);
    if (end == argv[i + 1] || *end != '\0' || values[i] < 0 || values[i] > 100000) {
      std::fprintf(stderr, "quenlo-kwin-screen: '%s' is not a number of pixels\n", argv[i + 1]);
      return 2;
    }
  }
  const quenlo::ScreenRect area{
      static_cast<std::int32_t>(values[0]), static_cast<std::int32_t>(values[1]),
      static_cast<std::int32_t>(values[2]), static_cast<std::int32_t>(values[3])};
  quenlo::KwinScreenshot screenshot;
  std::vector<quenlo::ColourValue> pixels;
  std::string error;
  if (!screenshot.Open(error) || !screenshot.Read(area, 10'000'000, pixels, error)) {
    std::fprintf(stderr, "quenlo-kwin-screen: %s\n", error.c_str());
    return 1;
  }
  std::vector<unsigned char> rgb;
  rgb.reserve(pixels.size() * 3);
  for (const quenlo::ColourValue c : pixels) {
    rgb.push_back(c & 0xFF);
    rgb.push_back((c >> 8) & 0xFF);
    rgb.push_back((c >> 16) & 0xFF);
  }
  std::printf("P6\n%d %d\n255\n", area.width, area.height);
  std::fwrite(rgb.data(), 1, rgb.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
