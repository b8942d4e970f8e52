/*
 * Works out the DPI that windows should be laid out at, and builds the control font. WindowDpi and
 * DpiAtPoint look up newer system functions by name at run time and cache them in statics on first
 * call. When a lookup or call gives nothing, they fall back to the screen DC's LOGPIXELSX, and
 * then to 96. CreateControlFont rescales the stock GUI font's height from the screen DPI to the
 * one asked for. If that font lacks glyphs for the sample text, it tries the installed faces in
 * kCjkFaces, in order.
 */
#include "app/dpi_win.h"

#include <cwchar>
#include <vector>

namespace quenlo {
namespace {

constexpr int kLayoutDpi = 96;

// Faces that carry CJK glyphs on Windows and on the Linux desktops that run the program
// under Wine, tried in this order when the default font lacks them.
constexpr const wchar_t* kCjkFaces[] = {
    L"Microsoft YaHei UI", L"Microsoft YaHei",     L"SimSun",
    L"MS UI Gothic",       L"WenQuanYi Micro Hei", L"Noto Sans CJK SC",
    L"Droid Sans Fallback"};

// Null when user32 or the export is missing, so callers test the result before calling it; the
// cast goes through void* to turn the FARPROC into the typed pointer.
template <typename Function>
Function SystemFunction(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                : nullptr;
}

int ScreenDpi() {
  const WindowDc screen;
  const int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSX) : 0;
  return dpi > 0 ? dpi : kLayoutDpi;
}

// GGI_MARK_NONEXISTING_GLYPHS gives 0xFFFF for a missing character, and a short count also fails.
// With no screen DC the answer is true, so the default font is kept.
bool FontHasGlyphs(HFONT font, const wchar_t* sample) {
  const WindowDc screen;
  if (!screen.Get()) return true;
  const SelectedObject selection(screen.Get(), font);
  const int length = static_cast<int>(std::wcslen(sample));
  std::vector<WORD> glyphs(length);
  bool all = GetGlyphIndicesW(screen.Get(), sample, length, glyphs.data(),
                              GGI_MARK_NONEXISTING_GLYPHS) == static_cast<DWORD>(length);
  for (WORD glyph : glyphs) all = all && glyph != 0xFFFF;
  return all;
}

// Returning 0 stops the enumeration at the first match; one match is enough to know the face
// exists.
int CALLBACK NoteFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FaceInstalled(const wchar_t* face) {
  const WindowDc screen;
  if (!screen.Get()) return false;
  LOGFONTW query = {};
  query.lfCharSet = DEFAULT_CHARSET;
  wcsncpy_s(query.lfFaceName, face, _TRUNCATE);
  bool found = false;
  EnumFontFamiliesExW(screen.Get(), &query, NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

}  // namespace

int WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  // Resolved once per process; on systems without GetDpiForWindow every call takes the screen DPI.
  static const auto getDpiForWindow = SystemFunction<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow && window) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

int DpiAtPoint(POINT point) {
  // GetDpiForMonitor lives in shcore.dll, which older systems lack; the screen DPI is right
  // for every single-monitor system and for the primary monitor.
  using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto getDpiForMonitor = [] {
    // The module stays loaded, since the cached pointer is used on every later call.
    const HMODULE shcore = LoadLibraryW(L"shcore.dll");
    return shcore ? reinterpret_cast<GetDpiForMonitorFunction>(
                        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
  }();
  if (getDpiForMonitor) {
    UINT x = 0, y = 0;
    const HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTOPRIMARY);
    // A zero DPI is treated as no answer and falls through to the screen DPI.
    if (SUCCEEDED(getDpiForMonitor(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y)) && x > 0) {
      return static_cast<int>(x);
    }
  }
  return ScreenDpi();
}

// MulDiv rounds to nearest, for example a 10-pixel gap at 144 DPI becomes 15.
int ScaleForDpi(int value, int dpi) { return MulDiv(value, dpi, kLayoutDpi); }

FontHandle CreateControlFont(int dpi, const wchar_t* sample) {
  LOGFONTW font = {};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  // The stock font is made for the screen's DPI; this window may be on another monitor.
  font.lfHeight = MulDiv(font.lfHeight != 0 ? font.lfHeight : -11, dpi, ScreenDpi());
  // A zero width lets the font mapper pick the width that matches the new height.
  font.lfWidth = 0;
  font.lfQuality = CLEARTYPE_QUALITY;
  FontHandle created(CreateFontIndirectW(&font));
  if (created && FontHasGlyphs(created.Get(), sample)) return created;
  for (const wchar_t* face : kCjkFaces) {
    if (!FaceInstalled(face)) continue;
    LOGFONTW candidate = font;
    // DEFAULT_CHARSET lets the face be matched by name whatever charset the stock font carried.
    candidate.lfCharSet = DEFAULT_CHARSET;
    wcsncpy_s(candidate.lfFaceName, face, _TRUNCATE);
    FontHandle cjk(CreateFontIndirectW(&candidate));
    if (cjk && FontHasGlyphs(cjk.Get(), sample)) return cjk;
  }
  // The scaled default font is returned even without the glyphs; it is null when
  // CreateFontIndirectW failed.
  return created;
}

}  // namespace quenlo
