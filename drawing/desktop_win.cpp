#include "drawing/desktop_win.h"

#include <utility>

namespace quenlo {

WindowsDesktop::WindowsDesktop(PrecisionTimer& timer, std::function<HWND()> logBox)
    : timer_(timer), logBox_(std::move(logBox)) {}

ScreenPoint WindowsDesktop::GetCursor() {
  POINT position = {};
  GetCursorPos(&position);
  return ScreenPoint{position.x, position.y};
}

void WindowsDesktop::SetCursor(std::int32_t x, std::int32_t y) {
  ++cursorMoves_;
  SetCursorPos(x, y);
}

void WindowsDesktop::LeftButtonDown() { mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0); }

void WindowsDesktop::LeftButtonUp() { mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0); }

std::uint32_t WindowsDesktop::UptimeMilliseconds() { return GetTickCount(); }

void WindowsDesktop::Wait(std::int64_t microseconds) { timer_.Wait(microseconds); }

HWND WindowsDesktop::LogBox() const {
  const HWND box = logBox_ ? logBox_() : nullptr;
  return box && IsWindow(box) ? box : nullptr;
}

void WindowsDesktop::ReplaceLog(const std::string& text) {
  if (const HWND box = LogBox()) SetWindowTextW(box, WideFromUtf8(text).c_str());
}

void WindowsDesktop::AppendLog(const std::string& piece) {
  if (const HWND box = LogBox()) AppendToEditBox(box, WideFromUtf8(piece));
}

std::wstring WideFromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(size > 0 ? size : 0, L'\0');
  if (size > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  }
  return wide;
}

std::string Utf8FromWide(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(size > 0 ? size : 0, '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
  }
  return utf8;
}

void AppendToEditBox(HWND editBox, const std::wstring& piece) {
  const int end = GetWindowTextLengthW(editBox);
  SendMessageW(editBox, EM_SETSEL, end, end);
  SendMessageW(editBox, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
  SendMessageW(editBox, EM_SCROLLCARET, 0, 0);
}

}  // namespace quenlo
