// quenlo-probe.exe: a small Windows helper for the end-to-end tests, which drive the program
// as a user would but sometimes need to see or close a window from the inside.
//
//   quenlo-probe wait TEXT [SECONDS]     waits for a top-level window whose caption contains
//                                        TEXT; prints its caption; exit 1 on timeout
//   quenlo-probe close TEXT [SECONDS]    as wait, then asks that window to close (WM_CLOSE)
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
  const wchar_t* text;
  HWND found;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  wchar_t caption[512];
  if (GetWindowTextW(window, caption, 512) > 0 && std::wcsstr(caption, search->text)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND WaitForWindow(const wchar_t* text, double seconds) {
  const DWORD deadline = GetTickCount() + static_cast<DWORD>(seconds * 1000);
  for (;;) {
    Search search{text, nullptr};
    EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    if (static_cast<LONG>(GetTickCount() - deadline) >= 0) return nullptr;
    Sleep(100);
  }
}

void PrintUtf8(const std::wstring& text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
  std::fputs(utf8.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: quenlo-probe wait|close TEXT [SECONDS]\n", stderr);
    return 2;
  }
  const std::wstring command = argv[1];
  const double seconds = argc > 3 ? _wtof(argv[3]) : 30.0;
  HWND window = WaitForWindow(argv[2], seconds);
  if (!window) return 1;
  wchar_t caption[512] = {};
  GetWindowTextW(window, caption, 512);
  PrintUtf8(caption);
  if (command == L"close") PostMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}
