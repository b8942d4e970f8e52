// The open-file dialog of the "画像を読み込む" button.
//
// Each opening starts in the folder of the program file, offers the six picture filters (the
// first selected), accepts only an existing file in an existing folder and hides the
// read-only box. The path chosen last is kept and shown in the name box at the next opening.
#pragma once

#include <windows.h>

#include <string>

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

 private:
  std::wstring lastPath_;
};

}  // namespace quenlo
