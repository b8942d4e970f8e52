/*
 * Implements the Windows Screen probe. Pixels come from a screen device context kept for the
 * object's lifetime, and each DIB word is turned into a ColourValue. The own-window areas are the
 * calling thread's visible windows, and the clock comes from the performance counter. Read checks
 * that the area lies within the virtual screen before any GDI work, while ReadPixel relies on
 * GetPixel returning CLR_INVALID. The counter frequency is read once at construction.
 */
#include "drawing/screen_win.h"

namespace quenlo {
namespace {

// The virtual screen's origin can be negative when a monitor lies left of or above the primary
// one.
ScreenRect VirtualScreen() {
  return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
          GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// Sums are taken in 64 bits so they cannot wrap: x = 2^31 - 10 with width 20 would overflow 32
// bits. Empty areas never count as inside.
bool Inside(const ScreenRect& area, const ScreenRect& bounds) {
  return !area.Empty() && area.x >= bounds.x && area.y >= bounds.y &&
         std::int64_t{area.x} + area.width <= std::int64_t{bounds.x} + bounds.width &&
         std::int64_t{area.y} + area.height <= std::int64_t{bounds.y} + bounds.height;
}

BOOL CALLBACK CollectVisibleArea(HWND window, LPARAM list) {
  RECT bounds;
  if (IsWindowVisible(window) && GetWindowRect(window, &bounds)) {
    reinterpret_cast<std::vector<ScreenRect>*>(list)->push_back(
        {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top});
  }
  // Returning TRUE keeps the enumeration going; windows whose rectangle cannot be read are
  // skipped.
  return TRUE;
}

}  // namespace

WindowsScreen::WindowsScreen() { QueryPerformanceFrequency(&frequency_); }

bool WindowsScreen::Read(const ScreenRect& area, std::vector<ColourValue>& pixels) {
  if (!Inside(area, VirtualScreen())) return false;
  const WindowDc& screen = screen_;
  if (!screen.Get()) return false;
  MemoryDc memory(screen.Get());
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = area.width;
  info.bmiHeader.biHeight = -area.height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const BitmapHandle bitmap(
      CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!memory.Get() || !bitmap || !bits) return false;
  const SelectedObject selection(memory.Get(), bitmap.Get());
  if (!selection.Selected() || !BitBlt(memory.Get(), 0, 0, area.width, area.height, screen.Get(),
                                       area.x, area.y, SRCCOPY | CAPTUREBLT)) {
    return false;
  }
  // The bitmap's bits are read directly, so pending GDI drawing into it must be finished first.
  GdiFlush();
  const std::size_t count = static_cast<std::size_t>(area.width) * area.height;
  pixels.resize(count);
  // A DIB pixel is 0x00RRGGBB in a 32-bit word; a ColourValue has red in the low byte.
  const auto* words = static_cast<const std::uint32_t*>(bits);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t word = words[i];
    // Swaps the red and blue bytes: word 0x00112233 becomes 0x00332211.
    pixels[i] = ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
  }
  return true;
}

bool WindowsScreen::ReadPixel(ScreenPoint at, ColourValue& colour) {
  if (!screen_.Get()) return false;
  const COLORREF pixel = GetPixel(screen_.Get(), at.x, at.y);
  if (pixel == CLR_INVALID) return false;
  colour = pixel & 0xFFFFFF;  // a COLORREF is a ColourValue
  return true;
}

std::vector<ScreenRect> WindowsScreen::OwnWindowAreas() {
  std::vector<ScreenRect> areas;
  EnumThreadWindows(GetCurrentThreadId(), &CollectVisibleArea,
                    reinterpret_cast<LPARAM>(&areas));
  return areas;
}

std::int64_t WindowsScreen::NowMicroseconds() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // A frequency of zero would divide by zero. The tick count instead gives millisecond steps
  // scaled to microseconds.
  if (frequency_.QuadPart <= 0) return static_cast<std::int64_t>(GetTickCount64()) * 1000;
  // Whole seconds and the remainder apart, so that the product cannot overflow.
  const std::int64_t seconds = now.QuadPart / frequency_.QuadPart;
  const std::int64_t rest = now.QuadPart % frequency_.QuadPart;
  // At frequency 10,000,000 and count 25,000,003: 2 seconds, rest 5,000,003 gives 500,000, so the
  // result is 2,500,000.
  return seconds * 1'000'000 + rest * 1'000'000 / frequency_.QuadPart;
}

}  // namespace quenlo
