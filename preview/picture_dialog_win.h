// The open-file dialog of the "画像を読み込む" button.
//
// Each opening starts in the folder of the program file (or in a start folder given, such as
// the one remembered from an earlier run, while it exists), offers the six picture filters (the
// first selected), accepts only an existing file in an existing folder and hides the
// read-only box. The path chosen last is kept and shown in the name box at the next opening.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

namespace quenlo {

// The filter rows as the dialog takes them: description, NUL, patterns, NUL for each row,
// and a final NUL.
std::wstring PictureFilterList();

// The folder that holds the running program file, without a trailing backslash.
std::wstring ProgramFolder();

class PictureFileDialog {
 public:
  // Opens the dialog modal to `owner`. Returns true and sets `path` to the chosen full path
  // when the user confirms a file; returns false and changes nothing when the user cancels
  // or the dialog cannot open.
  bool Choose(HWND owner, std::wstring& path);
  const std::wstring& LastPath() const { return lastPath_; }
  // The folder to open in while no file has been chosen; empty: the program's folder.
  void SetStartFolder(std::wstring folder) { startFolder_ = std::move(folder); }
  // The folder of the path chosen last, else the start folder (empty when neither is set).
  std::wstring Folder() const;

 private:
  std::wstring lastPath_;
  std::wstring startFolder_;
};

}  // namespace quenlo
