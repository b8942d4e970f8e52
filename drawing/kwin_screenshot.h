// KwinScreenshot: reads an area of a KDE Plasma (KWin) screen through KWin's D-Bus call
// org.kde.KWin.ScreenShot2.CaptureArea on the session bus (sd-bus). KWin writes the raw image
// into a pipe that we pass along and describes it in the call's result (type "raw", width,
// height, stride, and the image's QImage format number); a read takes 30 to 100 ms.
//
// KWin answers only programs that its desktop files allow: a .desktop file whose Exec is this
// program's path and whose X-KDE-DBUS-Restricted-Interfaces lists org.kde.KWin.ScreenShot2
// (app/resources/quenlo.desktop.in). Otherwise the call fails with KWin's "NoAuthorized" error,
// whose text Read passes on.
//
// KwinImageToPixels is the portable part, tested alone. Errors: Open and Read return false with a
// reason; nothing throws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/screen.h"

struct sd_bus;

namespace quenlo {

// What KWin says of the image it wrote.
struct KwinImageInfo {
  std::string type;  // "raw" is the only one known
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t stride = 0;
  std::uint32_t format = 0;  // QImage::Format
};

// The QImage formats KWin writes: 32-bit words 0xAARRGGBB in the machine's order (RGB32, ARGB32,
// ARGB32 premultiplied) or bytes R, G, B, A (RGBX8888, RGBA8888, RGBA8888 premultiplied).
enum KwinImageFormat : std::uint32_t {
  kKwinRgb32 = 4,
  kKwinArgb32 = 5,
  kKwinArgb32Premultiplied = 6,
  kKwinRgbx8888 = 16,
  kKwinRgba8888 = 17,
  kKwinRgba8888Premultiplied = 18,
};

// The pixels (0x00BBGGRR, row by row) of an image of `expectedWidth` x `expectedHeight`; false,
// with `error` saying why, when the description does not match that size, the format is not one
// of the above, the stride is too short or `bytes` holds less than stride x height.
bool KwinImageToPixels(const KwinImageInfo& info, const std::vector<unsigned char>& bytes,
                       std::uint32_t expectedWidth, std::uint32_t expectedHeight,
                       std::vector<ColourValue>& pixels, std::string& error);

class KwinScreenshot {
 public:
  KwinScreenshot() = default;
  ~KwinScreenshot();
  KwinScreenshot(const KwinScreenshot&) = delete;
  KwinScreenshot& operator=(const KwinScreenshot&) = delete;

  // Connects to the session bus ($DBUS_SESSION_BUS_ADDRESS).
  bool Open(std::string& error);
  // Reads `area` (in KWin's logical pixels, at scale 1 the screen's) within `limitMicroseconds`.
  bool Read(const ScreenRect& area, std::int64_t limitMicroseconds,
            std::vector<ColourValue>& pixels, std::string& error);

 private:
  sd_bus* bus_ = nullptr;
};

}  // namespace quenlo
