/*
 * Runs the system open-file dialog for pictures and remembers the last file chosen or handed in.
 * Choose builds the NUL-separated filter list from the shared filter table, falls back from the
 * start folder to the pictures folder to the program's folder for the initial folder, seeds the
 * name box with lastPath_, and stores a confirmed path back in lastPath_. Folder derives a folder
 * from that same path, else from startFolder_.
 */
#include "preview/picture_dialog_win.h"

// after <windows.h>, whose types they use
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "drawing/desktop_win.h"
#include "preview/picture_filters.h"

namespace quenlo {
namespace {

// Room for the longest path the file system allows, and its terminating NUL.
constexpr DWORD kPathBufferLength = 32768;

// False for an empty path without asking the system, and false for a missing path or one that
// names a file.
bool IsFolder(const std::wstring& path) {
  const DWORD attributes =
      path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::wstring PictureFilterList() {
  std::wstring list;
  for (const PictureFilter& filter : kPictureFilters) {
    list += WideFromUtf8(filter.caption);
    list += L'\0';
    list += WideFromUtf8(filter.patterns);
    list += L'\0';
  }
  // The closing NUL, after the last row's own, ends the list; one row "A", "*.a" would give
  // A\0*.a\0\0.
  list += L'\0';
  return list;
}

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A result equal to the buffer size means the name was cut short, so the buffer doubles (260,
    // 520, … 33280 characters); a name still cut at 33280 gives empty.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= kPathBufferLength) return {};
    path.resize(path.size() * 2);
  }
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

std::wstring PicturesFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_MYPICTURES, nullptr, SHGFP_TYPE_CURRENT, folder))) {
    return {};
  }
  return folder;
}

std::wstring PictureFileDialog::Folder() const {
  const std::size_t separator = lastPath_.find_last_of(L"\\/");
  // No separator, an empty last path included, falls back to the start folder; "D:\pics\a.png"
  // gives "D:\pics".
  if (separator == std::wstring::npos) return startFolder_;
  // "C:\picture.png" lies in "C:\", not in "C:".
  return lastPath_.substr(0, separator == 2 && lastPath_[1] == L':' ? 3 : separator);
}

bool PictureFileDialog::Choose(HWND owner, std::wstring& path) {
  const std::wstring filter = PictureFilterList();
  // The picture loaded last, in the name box below, takes the dialog to its own folder.
  std::wstring folder = IsFolder(startFolder_) ? startFolder_ : PicturesFolder();
  if (!IsFolder(folder)) folder = ProgramFolder();
  std::vector<wchar_t> file(kPathBufferLength, L'\0');
  // At most size - 1 characters are copied, so the buffer's zero-filled last element always ends
  // the string.
  lastPath_.copy(file.data(), std::min<std::size_t>(lastPath_.size(), file.size() - 1));

  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  // The filter index counts from 1, so 1 selects the first row.
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  // Cancel or failure returns before lastPath_ or path is touched.
  if (!GetOpenFileNameW(&dialog)) return false;

  lastPath_ = file.data();
  path = lastPath_;
  return true;
}

}  // namespace quenlo
