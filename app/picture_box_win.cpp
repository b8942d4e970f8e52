/*
 * Registers a window class and creates the picture box's child window, passing `this` as the
 * creation parameter, then paints from a private copy of the pixels. Show converts a
 * DecodedPicture into that copy, and SetNote stores the note; both then invalidate the window.
 * WM_PAINT draws white, then the picture (stretched or at its own size), then the note band. The
 * window handle is set on WM_NCCREATE and cleared on WM_NCDESTROY, so Show and SetNote called
 * without a window only update the stored state.
 */
#include "app/picture_box_win.h"

#include "base/win/handles.h"
#include "base/win/window_procedure.h"

namespace quenlo {
namespace {

constexpr wchar_t kPictureBoxClass[] = L"QuenloPictureBox";

void RegisterPictureBoxClass(WNDPROC procedure) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kPictureBoxClass;
  RegisterClassExW(&windowClass);  // fails harmlessly when already registered
}

}  // namespace

bool PictureBox::Create(HWND parent, int id, const RECT& place) {
  RegisterPictureBoxClass(&WindowProcedure<PictureBox>);
  window_ = CreateWindowExW(0, kPictureBoxClass, L"", WS_CHILD | WS_VISIBLE, place.left, place.top,
                            place.right - place.left, place.bottom - place.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), this);
  return window_ != nullptr;
}

void PictureBox::Show(const DecodedPicture& picture) {
  // A picture whose pixel count does not match width times height is shown as empty: 3 by 2 with 5
  // pixels paints white.
  const bool usable =
      picture.width > 0 && picture.height > 0 &&
      picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height;
  width_ = usable ? picture.width : 0;
  height_ = usable ? picture.height : 0;
  pixels_.clear();
  if (usable) {
    pixels_.reserve(picture.pixels.size());
    for (ColourValue colour : picture.pixels) {  // 0x00BBGGRR -> 0x00RRGGBB
      // Swaps the low and third bytes and clears the top one: 0x00112233 becomes 0x00332211.
      pixels_.push_back(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
    }
  }
  // No erase is asked for, since Paint covers the client area itself, with white or with the
  // stretched picture.
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void PictureBox::SetNote(const std::wstring& note) {
  // An unchanged note costs no repaint.
  if (note == note_) return;
  note_ = note;
  if (!window_) return;
  SetWindowTextW(window_, note_.c_str());
  InvalidateRect(window_, nullptr, FALSE);
}

LRESULT PictureBox::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      window_ = window;
      break;
    case WM_NCHITTEST:
      // Clicks fall through to the main window, whose background moves the window.
      return HTTRANSPARENT;
    case WM_ERASEBKGND:
      // The class has no background brush, and Paint fills everything it needs, so erasing is
      // reported as done.
      return 1;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_PAINT:
      Paint();
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void PictureBox::Paint() {
  const PaintSession paint(window_);
  const HDC dc = paint.Dc();
  RECT client;
  GetClientRect(window_, &client);
  // A stretched picture covers the whole client area and needs no fill; a picture at its own size
  // leaves the rest white.
  if (fit_ == Fit::kOwnSizeAtTopLeft || pixels_.empty()) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  if (!pixels_.empty()) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    if (fit_ == Fit::kStretched) {
      // HALFTONE stretching needs the brush origin reset after the mode is set, which the next
      // line does.
      SetStretchBltMode(dc, HALFTONE);
      SetBrushOrgEx(dc, 0, 0, nullptr);
      StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, width_, height_, pixels_.data(),
                    &info, DIB_RGB_COLORS, SRCCOPY);
    } else {
      SetDIBitsToDevice(dc, 0, 0, width_, height_, 0, 0, 0, height_, pixels_.data(), &info,
                        DIB_RGB_COLORS);
    }
  }
  if (!note_.empty()) PaintNote(dc, client);
}

void PictureBox::PaintNote(HDC dc, const RECT& client) {
  const SelectedObject font(dc, font_);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  RECT band = client;
  // The band is the font's line height plus 6 pixels: with tmHeight 16 in a box 200 high, it runs
  // from 178 to 200.
  band.top = client.bottom - metrics.tmHeight - 6;
  FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawTextW(dc, note_.c_str(), static_cast<int>(note_.size()), &band,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace quenlo
