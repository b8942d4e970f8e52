// The picture file dialog under Wine, driven from inside its modal loop by a timer: the six
// filter rows with the first selected, the program's folder at the first opening, a chosen
// file handed back, the last path offered again, and cancel changing nothing.
#include "preview/picture_dialog_win.h"

#include <gtest/gtest.h>
#include <windows.h>
// after <windows.h>, whose types they use
#include <commdlg.h>
#include <dlgs.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quenlo {
namespace {

namespace fs = std::filesystem;

// What the timer saw in the dialog, and what it does there.
struct DialogVisit {
  std::wstring typeName;  // typed into the name box before confirming; empty: cancel
  bool seen = false;
  std::wstring folder;
  std::wstring nameBox;
  std::vector<std::wstring> filters;
  LRESULT filterSelection = -1;
};
DialogVisit gVisit;

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (IsWindowVisible(window) && std::wstring(className) == L"#32770") {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

std::wstring DialogText(HWND dialog, UINT message) {
  wchar_t text[MAX_PATH] = {};
  SendMessageW(dialog, message, MAX_PATH, reinterpret_cast<LPARAM>(text));
  return text;
}

void CALLBACK VisitDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog || gVisit.seen) return;
  gVisit.seen = true;
  KillTimer(nullptr, timer);
  gVisit.folder = DialogText(dialog, CDM_GETFOLDERPATH);
  gVisit.nameBox = DialogText(dialog, CDM_GETSPEC);
  HWND types = GetDlgItem(dialog, cmb1);
  const LRESULT count = SendMessageW(types, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t item[128] = {};
    SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
    gVisit.filters.push_back(item);
  }
  gVisit.filterSelection = SendMessageW(types, CB_GETCURSEL, 0, 0);
  if (gVisit.typeName.empty()) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  SendMessageW(dialog, CDM_SETCONTROLTEXT, GetDlgItem(dialog, cmb13) ? cmb13 : edt1,
               reinterpret_cast<LPARAM>(gVisit.typeName.c_str()));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

bool Open(PictureFileDialog& dialog, const std::wstring& typeName, std::wstring& path) {
  gVisit = DialogVisit();
  gVisit.typeName = typeName;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, VisitDialog);
  const bool chosen = dialog.Choose(nullptr, path);
  KillTimer(nullptr, timer);
  return chosen;
}

TEST(PictureFileDialogTest, FiltersFolderChoiceAndLastPath) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const fs::path folder = fs::path(temp) / (L"dialog-" + std::to_wstring(GetCurrentProcessId()));
  fs::create_directories(folder);
  const fs::path picture = folder / L"picture.png";
  std::ofstream(picture) << "x";

  PictureFileDialog dialog;
  std::wstring path = L"unchanged";
  EXPECT_FALSE(Open(dialog, L"", path));  // cancelled
  ASSERT_TRUE(gVisit.seen);
  EXPECT_EQ(path, L"unchanged");
  // The user's pictures folder (the program's where the system has none).
  const fs::path pictures = PicturesFolder();
  std::error_code error;
  EXPECT_EQ(gVisit.folder,
            fs::is_directory(pictures, error) ? pictures.wstring() : ProgramFolder());
  EXPECT_NE(gVisit.folder, L"");
  EXPECT_EQ(gVisit.nameBox, L"");
  EXPECT_EQ(gVisit.filters, (std::vector<std::wstring>{
                                L"支持格式(*.jpg;*.jpeg;*.png;*.bmp;*.gif)",
                                L"JPG图片(*.jpg)",
                                L"jpeg位图文件(*.jpeg)",
                                L"PNG图片文件(*.png)",
                                L"BMP图片文件(*.bmp)",
                                L"GIP图片文件(*.gif)",
                            }));
  EXPECT_EQ(gVisit.filterSelection, 0);

  EXPECT_TRUE(Open(dialog, picture.wstring(), path));
  EXPECT_EQ(path, picture.wstring());
  EXPECT_EQ(dialog.LastPath(), picture.wstring());

  // The next opening starts at the last choice; cancelling it keeps that choice.
  path = L"unchanged";
  EXPECT_FALSE(Open(dialog, L"", path));
  EXPECT_EQ(path, L"unchanged");
  EXPECT_EQ(gVisit.folder, folder.wstring());
  EXPECT_EQ(gVisit.nameBox, L"picture.png");
  EXPECT_EQ(dialog.LastPath(), picture.wstring());

  // A picture loaded by another road (a drop, the command line) takes the next opening to
  // its folder.
  const fs::path other = fs::path(temp) / L"picture.bmp";
  dialog.SetLastPath(other.wstring());
  EXPECT_FALSE(Open(dialog, L"", path));
  EXPECT_EQ(gVisit.folder, other.parent_path().wstring());
  EXPECT_EQ(dialog.Folder(), other.parent_path().wstring());

  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

TEST(PictureFileDialogTest, ProgramFolderHoldsTheProgram) {
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  EXPECT_EQ(fs::path(program).parent_path().wstring(), ProgramFolder());
}

}  // namespace
}  // namespace quenlo
