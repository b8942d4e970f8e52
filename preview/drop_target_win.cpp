/*
 * Makes a window accept dropped files and turns a drop's paths into one text, and back again.
 * TakeDroppedText reads every path from the drop handle and joins them with JoinDroppedPaths.
 * SplitDroppedText takes that joined text apart again.
 */
#include "preview/drop_target_win.h"

#include "base/win/handles.h"

namespace quenlo {
namespace {

// WM_COPYGLOBALDATA: the shell's private message that carries the drop's data across a
// privilege boundary together with WM_DROPFILES.
constexpr UINT kCopyGlobalDataMessage = 0x0049;

std::wstring DroppedPath(HDROP drop, UINT index) {
  // Called with no buffer, it gives the length without the terminator; the copy leaves room for
  // the terminator, and resize drops it.
  const UINT length = DragQueryFileW(drop, index, nullptr, 0);
  std::wstring path(length + 1, L'\0');
  const UINT copied = DragQueryFileW(drop, index, path.data(), length + 1);
  path.resize(copied);
  return path;
}

}  // namespace

void RegisterDropTarget(HWND window) {
  DragAcceptFiles(window, TRUE);
  ChangeWindowMessageFilterEx(window, WM_DROPFILES, MSGFLT_ALLOW, nullptr);
  ChangeWindowMessageFilterEx(window, kCopyGlobalDataMessage, MSGFLT_ALLOW, nullptr);
}

std::wstring TakeDroppedText(HDROP drop) {
  const DropHandle owned(drop);
  // The index 0xFFFFFFFF asks for the number of files rather than a path.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  std::vector<std::wstring> paths;
  paths.reserve(count);
  for (UINT i = 0; i < count; ++i) paths.push_back(DroppedPath(drop, i));
  return JoinDroppedPaths(paths);
}

std::wstring JoinDroppedPaths(const std::vector<std::wstring>& paths) {
  if (paths.size() == 1) return paths.front();
  std::wstring text;
  // For example, paths a and b give "a\r\nb\r\n"; no paths give an empty text.
  for (const std::wstring& path : paths) {
    text += path;
    text += L"\r\n";
  }
  return text;
}

std::vector<std::wstring> SplitDroppedText(const std::wstring& text) {
  std::vector<std::wstring> paths;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    if (end > start) paths.push_back(text.substr(start, end - start));
    // Steps past the break. After the last piece, start passes the size and ends the loop, so
    // "a\r\n\r\nb" gives a and b.
    start = end + 2;
  }
  return paths;
}

}  // namespace quenlo
