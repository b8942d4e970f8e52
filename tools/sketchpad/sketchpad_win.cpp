// Sketchpad.exe: a practice canvas for the drawing run, on which the end-to-end tests draw.
//
// Its client area is a white drawing area that paints the way a paint program's pencil does,
// from its window messages alone: a dot where the left button goes down (WM_LBUTTONDOWN), and
// while the button is held a one-pixel line from each mouse message's position to the next
// (both ends included), the release's included; it reads no move history, so moves that the
// window system merged show as chords. It is per-monitor DPI aware, so one pixel of the area is
// one physical pixel of the screen.
//
//   Sketchpad.exe [--at X,Y] [--size WxH] [--save FILE.bmp] [--log FILE] [--log-moves]
//                 [--log-times] [--witness] [--frames] [--stall-once MS]
//                 [--drop-presses N]
//     --at    puts the drawing area's top-left corner at screen position X,Y (default 40,40)
//     --size  the drawing area's size in pixels (default 400x400)
//     --save  writes the drawing as a 24-bit BMP when the window closes, and whenever the
//             window receives kSaveRequest (WM_APP + 1)
//     --log   writes one line per event, flushed at once:
//               area X Y W H   the drawing area's screen position and size (at start, on moves)
//               down X Y       a press at area position X,Y
//               up X Y         the release that ends a press
//               stray-up X Y   a release without a press (the button was not down here)
//               lost X Y       a press ended by losing the mouse capture
//               saved FILE     after each save
//               move X Y [hw]  with --log-moves: every mouse move ("hw": from the mouse or the
//                              display server rather than from a program)
//               follow X Y     with --log-moves and --witness: each position the pen follows
//               gap X Y        a witness lost track of the positions before X,Y (screen)
//     --log-times  ends each log line with " @T", T the system's uptime in milliseconds
//     --stall-once  at the first press, stays busy for MS milliseconds as a program waiting on
//                another one does: it answers messages sent to it, but takes no input and
//                does not repaint (logs "stall MS" first); then it paints normally again
//     --witness  records exactly what programs ask for: the pen follows only cursor positions
//                set by programs (SetCursorPos, injected input), each of them even when the
//                window system merged their move messages or a press came first, and presses
//                and releases land where the pen is. Under Wine on X, every cursor move a program
//                makes comes back a little later as a hardware move from the X server; a late one
//                can put the cursor, and so the next press, back where it was. A tool for looking
//                into a failed drawing: it shows what was sent, the default what a paint program
//                receives.
//     --frames   paints like a browser page: it reads its mouse messages as usual, but draws the
//                moves only on a timer of kFrameMilliseconds, one line from the position it drew
//                last to the latest position it has seen; a press or a release is handled at
//                once, after drawing the move still pending. Moves that arrive within one frame
//                merge, as they do in a browser game's canvas.
//     --drop-presses N  ignores every Nth press and what follows it until the release, logged
//                as "dropped X Y": a target that drops strokes under a fast stream of them.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/win/handles.h"
#include "base/win/window_procedure.h"

namespace {

constexpr wchar_t kWindowClass[] = L"QuenloSketchpad";
constexpr wchar_t kCaption[] = L"Quenlo Sketchpad";
constexpr UINT kSaveRequest = WM_APP + 1;
constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT kFrameMilliseconds = 16;  // about one frame of a 60 Hz display
constexpr std::uint32_t kWhitePixel = 0x00FFFFFF;
constexpr std::uint32_t kBlackPixel = 0x00000000;
constexpr int kMoveHistory = 64;  // the most GetMouseMovePointsEx gives
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

struct Options {
  int left = 40;
  int top = 40;
  int width = 400;
  int height = 400;
  std::wstring savePath;
  std::wstring logPath;
  bool witness = false;
  bool frames = false;
  bool logMoves = false;
  bool logTimes = false;
  int stallOnceMs = 0;
  int dropPresses = 0;  // 0: none dropped
};

bool ReadPair(const wchar_t* text, wchar_t separator, int& first, int& second) {
  wchar_t* end = nullptr;
  const long a = std::wcstol(text, &end, 10);
  if (end == text || *end != separator) return false;
  const wchar_t* rest = end + 1;
  const long b = std::wcstol(rest, &end, 10);
  if (end == rest || *end != L'\0') return false;
  first = static_cast<int>(a);
  second = static_cast<int>(b);
  return true;
}

bool ParseOptions(int argc, wchar_t** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::wstring name = argv[i];
    if (name == L"--witness") {
      options.witness = true;
      continue;
    }
    if (name == L"--frames") {
      options.frames = true;
      continue;
    }
    if (name == L"--log-moves") {
      options.logMoves = true;
      continue;
    }
    if (name == L"--log-times") {
      options.logTimes = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const wchar_t* value = argv[++i];
    if (name == L"--at") {
      if (!ReadPair(value, L',', options.left, options.top)) return false;
    } else if (name == L"--size") {
      if (!ReadPair(value, L'x', options.width, options.height)) return false;
      if (options.width < 1 || options.height < 1 || options.width > 4096 ||
          options.height > 4096) {
        return false;
      }
    } else if (name == L"--save") {
      options.savePath = value;
    } else if (name == L"--log") {
      options.logPath = value;
    } else if (name == L"--stall-once") {
      options.stallOnceMs = static_cast<int>(std::wcstol(value, nullptr, 10));
    } else if (name == L"--drop-presses") {
      options.dropPresses = static_cast<int>(std::wcstol(value, nullptr, 10));
      if (options.dropPresses < 1) return false;
    } else {
      return false;
    }
  }
  return true;
}

// The drawing: white pixels, 0x00RRGGBB, rows from the top.
class Drawing {
 public:
  Drawing(int width, int height)
      : width_(width),
        height_(height),
        pixels_(static_cast<std::size_t>(width) * height, kWhitePixel) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::uint32_t* Pixels() const { return pixels_.data(); }

  void Plot(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = kBlackPixel;
  }

  // Bresenham's line from (x0, y0) to (x1, y1), both ends painted.
  void Line(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
      Plot(x0, y0);
      if (x0 == x1 && y0 == y1) return;
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x0 += sx;
      }
      if (twice <= dx) {
        error += dx;
        y0 += sy;
      }
    }
  }

  // A 24-bit bottom-up BMP file.
  bool SaveBmp(const std::wstring& path) const {
    const int rowBytes = (width_ * 3 + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes) * height_;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + dataSize;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width_;
    info.biHeight = height_;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = dataSize;
    std::vector<std::uint8_t> rows(dataSize, 0);
    for (int y = 0; y < height_; ++y) {
      std::uint8_t* row = rows.data() + static_cast<std::size_t>(height_ - 1 - y) * rowBytes;
      for (int x = 0; x < width_; ++x) {
        const std::uint32_t pixel = pixels_[static_cast<std::size_t>(y) * width_ + x];
        row[3 * x] = pixel & 0xFF;
        row[3 * x + 1] = (pixel >> 8) & 0xFF;
        row[3 * x + 2] = (pixel >> 16) & 0xFF;
      }
    }
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) return false;
    bool written = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                   std::fwrite(&info, sizeof info, 1, out) == 1 &&
                   std::fwrite(rows.data(), 1, rows.size(), out) == rows.size();
    written = std::fclose(out) == 0 && written;
    return written;
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

class EventLog {
 public:
  EventLog(const std::wstring& path, bool withTimes)
      : file_(path.empty() ? nullptr : _wfopen(path.c_str(), L"w")), withTimes_(withTimes) {}
  ~EventLog() {
    if (file_) std::fclose(file_);
  }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  void Write(const char* format, ...) {
    if (!file_) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file_, format, arguments);
    va_end(arguments);
    if (withTimes_) std::fprintf(file_, " @%lu", GetTickCount());
    std::fputc('\n', file_);
    std::fflush(file_);
  }

 private:
  FILE* file_;
  bool withTimes_;
};

std::string Utf8FromWide(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
  utf8.resize(size - 1);
  return utf8;
}

class Sketchpad {
 public:
  explicit Sketchpad(const Options& options)
      : options_(options),
        drawing_(options.width, options.height),
        log_(options.logPath, options.logTimes) {}

  bool Create(HINSTANCE instance) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &quenlo::WindowProcedure<Sketchpad>;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_CROSS);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    RECT outer = {0, 0, options_.width, options_.height};
    AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
    window_ = CreateWindowExW(0, kWindowClass, kCaption, kWindowStyle, options_.left + outer.left,
                              options_.top + outer.top, outer.right - outer.left,
                              outer.bottom - outer.top, nullptr, nullptr, instance, this);
    return window_ != nullptr;
  }

  void Show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    LogArea();
    if (options_.frames) SetTimer(window_, kFrameTimer, kFrameMilliseconds, nullptr);
  }

  // The window's messages, from WindowProcedure.
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
      case WM_LBUTTONDOWN: {
        DrawPendingMove();
        if (options_.dropPresses > 0 && ++presses_ % options_.dropPresses == 0) {
          log_.Write("dropped %d %d", x, y);
          return 0;
        }
        if (options_.witness) FollowProgramMoves(window, x, y);
        const POINT at = options_.witness ? pen_ : POINT{x, y};
        SetCapture(window);
        penDown_ = true;
        last_ = at;
        drawing_.Plot(at.x, at.y);
        Invalidate(at.x, at.y, at.x, at.y);
        log_.Write("down %ld %ld", at.x, at.y);
        if (options_.stallOnceMs > 0) StallOnce();
        return 0;
      }
      case WM_MOUSEMOVE:
        if (options_.logMoves) log_.Write("move %d %d%s", x, y, FromHardware() ? " hw" : "");
        if (options_.witness) {
          if (!FromHardware()) FollowProgramMoves(window, x, y);
          return 0;
        }
        if (options_.frames) {
          pendingMove_ = penDown_;
        } else if (penDown_) {
          DrawTo(x, y);
        }
        pen_ = {x, y};
        return 0;
      case WM_TIMER:
        if (wParam == kFrameTimer) DrawPendingMove();
        return 0;
      case WM_LBUTTONUP: {
        DrawPendingMove();
        if (options_.witness) FollowProgramMoves(window, x, y);
        const POINT at = options_.witness ? pen_ : POINT{x, y};
        if (penDown_) {
          DrawTo(at.x, at.y);
          penDown_ = false;
          log_.Write("up %ld %ld", at.x, at.y);
          ReleaseCapture();
          ShowChanges();
        } else {
          log_.Write("stray-up %ld %ld", at.x, at.y);
        }
        return 0;
      }
      case WM_CAPTURECHANGED:
        if (penDown_ && reinterpret_cast<HWND>(lParam) != window) {
          penDown_ = false;
          log_.Write("lost %ld %ld", last_.x, last_.y);
          ShowChanges();
        }
        return 0;
      case WM_MOVE:
        LogArea();
        return 0;
      case WM_PAINT:
        Paint(window);
        return 0;
      case kSaveRequest:
        Save();
        return 0;
      case WM_DESTROY:
        Save();
        PostQuitMessage(0);
        return 0;
      case WM_NCDESTROY:
        window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
      default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
  }

 private:
  // True when the message being handled comes from the mouse or the X server rather than from
  // a program's cursor call or injected input.
  static bool FromHardware() {
    INPUT_MESSAGE_SOURCE source = {};
    return GetCurrentInputMessageSource(&source) && source.originId == IMO_HARDWARE;
  }

  // A witness takes every cursor position a program set since the last one it followed from
  // the window system's record of recent mouse moves: moves that arrive while this thread is
  // busy are merged into one message, and a pencil that drew straight to the newest position
  // would cut corners the program did not cut.
  void FollowProgramMoves(HWND window, int x, int y) {
    POINT now = {x, y};
    ClientToScreen(window, &now);
    if (followed_ && now.x == lastFollowed_.x && now.y == lastFollowed_.y) return;
    std::vector<POINT> path;
    if (followed_) {
      MOUSEMOVEPOINT query = {};
      query.x = now.x;
      query.y = now.y;
      MOUSEMOVEPOINT history[kMoveHistory] = {};
      const int count = GetMouseMovePointsEx(sizeof query, &query, history, kMoveHistory,
                                             GMMP_USE_DISPLAY_POINTS);
      int lastIndex = -1;
      for (int i = 1; i < count && history[i].time != 0; ++i) {
        if (history[i].x == lastFollowed_.x && history[i].y == lastFollowed_.y) {
          lastIndex = i;
          break;
        }
      }
      for (int i = lastIndex - 1; i >= 1; --i) path.push_back({history[i].x, history[i].y});
      if (lastIndex < 0) log_.Write("gap %ld %ld", now.x, now.y);  // fell too far behind
    }
    path.push_back(now);
    for (POINT point : path) {
      ScreenToClient(window, &point);
      if (options_.logMoves) log_.Write("follow %ld %ld", point.x, point.y);
      if (penDown_) DrawTo(point.x, point.y);
      pen_ = point;
    }
    lastFollowed_ = now;
    followed_ = true;
  }

  // A frame: the latest position seen with the pen down, drawn as one line from the last.
  void DrawPendingMove() {
    if (!pendingMove_) return;
    pendingMove_ = false;
    if (penDown_) DrawTo(pen_.x, pen_.y);
  }

  void StallOnce() {
    log_.Write("stall %d", options_.stallOnceMs);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < static_cast<DWORD>(options_.stallOnceMs)) {
      MSG message;  // takes the messages sent to this thread, and nothing else
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
      Sleep(1);
    }
    options_.stallOnceMs = 0;
  }

  void DrawTo(int x, int y) {
    drawing_.Line(last_.x, last_.y, x, y);
    Invalidate(last_.x, last_.y, x, y);
    last_ = {x, y};
  }

  // Marks a changed part of the drawing. A witness shows it only when the press ends: painting
  // takes the thread away from the mouse queue, where moves that wait are merged into one.
  void Invalidate(int x0, int y0, int x1, int y1) {
    const RECT changed = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1,
                          std::max(y0, y1) + 1};
    UnionRect(&dirty_, &dirty_, &changed);
    if (!options_.witness || !penDown_) ShowChanges();
  }

  void ShowChanges() {
    if (IsRectEmpty(&dirty_)) return;
    InvalidateRect(window_, &dirty_, FALSE);
    SetRectEmpty(&dirty_);
  }

  void Paint(HWND window) {
    const quenlo::PaintSession paint(window);
    const HDC dc = paint.Dc();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = drawing_.Width();
    info.bmiHeader.biHeight = -drawing_.Height();  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, drawing_.Width(), drawing_.Height(), 0, 0, 0, drawing_.Height(),
                      drawing_.Pixels(), &info, DIB_RGB_COLORS);
  }

  void LogArea() {
    if (!window_) return;
    POINT origin = {0, 0};
    ClientToScreen(window_, &origin);
    log_.Write("area %ld %ld %d %d", origin.x, origin.y, drawing_.Width(), drawing_.Height());
  }

  void Save() {
    if (options_.savePath.empty()) return;
    if (drawing_.SaveBmp(options_.savePath)) {
      log_.Write("saved %s", Utf8FromWide(options_.savePath).c_str());
    }
  }

  Options options_;
  Drawing drawing_;
  EventLog log_;
  HWND window_ = nullptr;
  bool penDown_ = false;
  int presses_ = 0;           // with --drop-presses: presses seen, dropped ones included
  bool pendingMove_ = false;  // with --frames: a move seen and not drawn yet (at pen_)
  POINT pen_ = {0, 0};         // the last position the pen followed
  RECT dirty_ = {0, 0, 0, 0};  // changed and not yet shown
  bool followed_ = false;      // a witness has followed a position: lastFollowed_ (screen)
  POINT lastFollowed_ = {0, 0};
  POINT last_ = {0, 0};
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  Options options;
  if (!ParseOptions(__argc, __wargv, options)) {
    MessageBoxW(nullptr,
                L"Sketchpad.exe [--at X,Y] [--size WxH] [--save FILE.bmp] [--log FILE] "
                L"[--log-moves] [--log-times] [--witness] [--frames] [--stall-once MS] "
                L"[--drop-presses N]",
                kCaption, MB_OK | MB_ICONINFORMATION);
    return 2;
  }
  Sketchpad sketchpad(options);
  if (!sketchpad.Create(instance)) return 1;
  sketchpad.Show(showCommand);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
