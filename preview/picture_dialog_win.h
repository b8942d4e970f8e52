// The open-file dialog of the "画像を読み込む" button.
//
// Each opening starts in the folder of the picture loaded last (chosen here, or dropped or
// named on the command line), else in a start folder given (the one remembered from an
// earlier run) while it exists, else in the user's pictures folder (the program's folder
// where there is none); it offers the six picture filters (the first selected), accepts only
// an existing file in an existing folder, hides the read-only box and leaves the current
// folder as it is. The picture loaded last is shown in the name box at the next opening.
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
// The user's pictures folder; empty when the system names none.
std::wstring PicturesFolder();

class PictureFileDialog {
 public:
  // Opens the dialog modal to `owner`. Returns true and sets `path` to the chosen full path
  // when the user confirms a file; returns false and changes nothing when the user cancels
  // or the dialog cannot open.
  bool Choose(HWND owner, std::wstring& path);
  const std::wstring& LastPath() const { return lastPath_; }
  // A picture loaded by another road (a drop, the command line), as a full path.
  void SetLastPath(std::wstring path) { lastPath_ = std::move(path); }
  // The folder to open in while no picture has been loaded; empty: the pictures folder.
  void SetStartFolder(std::wstring folder) { startFolder_ = std::move(folder); }
  // The folder of the picture loaded last, else the start folder (empty when neither is set).
  std::wstring Folder() const;

 private:
  std::wstring lastPath_;
  std::wstring startFolder_;
};

}  // namespace quenlo
