// quenlo-probe.exe: a small Windows helper for the end-to-end tests, which drive the program
// as a user would but sometimes need to see or touch a window from the inside.
//
// A WINDOW argument picks the first visible top-level window whose caption contains it.
// Commands that wait poll every 50 ms up to SECONDS (default 30) and exit 1 on timeout.
//
//   wait WINDOW [SECONDS]         waits for the window; prints its caption
//   close WINDOW [SECONDS]        as wait, then asks the window to close (WM_CLOSE)
//   gone WINDOW [SECONDS]         waits until no window matches
//   controls WINDOW [SECONDS]     prints one line per child window: id, class, "enabled" or
//                                 "disabled", text
//   text WINDOW ID [SECONDS]      prints the text of the child window with control id ID
//   wait-text WINDOW ID PART [SECONDS]
//                                 waits until that text contains PART; prints the text
//   set-text WINDOW ID TEXT       replaces that control's text
//   type WINDOW ID TEXT           sends TEXT to that control as typed characters (WM_CHAR)
//   click WINDOW ID               clicks that button (check boxes toggle)
//   checked WINDOW ID             prints 1 when that check box or radio button is ticked, else 0
//   select WINDOW ID INDEX        selects item INDEX (from 0) of that drop-down list
//   where WINDOW                  prints the client area's screen position and size, then the
//                                 window's outer size and position:
//                                 X Y W H OUTER_W OUTER_H OUTER_X OUTER_Y
//   focus WINDOW                  prints the control id of the window's child that has the
//                                 keyboard focus (0 when the focus is elsewhere)
//   move WINDOW X Y               moves the window's outer top-left corner to screen X,Y
//   cursor X Y                    puts the mouse cursor at screen position X,Y
//   free-key VK                   exit 0 when the key (a virtual-key code, no modifiers) can be
//                                 registered as a hotkey now, i.e. no program holds it; it is
//                                 released again at once
//   menu shown|gone [SECONDS]     waits until a popup menu is shown, or until none is
//   hold-keys [SECONDS]           registers F5, Home, End, PageUp and PageDown as hotkeys of a
//                                 hidden window "quenlo-probe hotkeys", prints how many it got,
//                                 and keeps them until that window is closed or SECONDS
//                                 (default 600) have passed
//
// The probe is DPI aware: positions are physical pixels, as the program's own are.
#include <windows.h>
// after <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kHoldWindowCaption[] = L"quenlo-probe hotkeys";

struct Search {
  const wchar_t* text;
  HWND found;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  wchar_t caption[512];
  if (IsWindowVisible(window) && GetWindowTextW(window, caption, 512) > 0 &&
      std::wcsstr(caption, search->text)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND FindByCaption(const wchar_t* text) {
  Search search{text, nullptr};
  EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Polls `condition` every 50 ms until it holds or `seconds` have passed.
template <typename Condition>
bool PollFor(double seconds, Condition condition) {
  const DWORD start = GetTickCount();
  const DWORD limit = static_cast<DWORD>(seconds * 1000);
  for (;;) {
    if (condition()) return true;
    if (GetTickCount() - start >= limit) return false;
    Sleep(50);
  }
}

HWND WaitForWindow(const wchar_t* text, double seconds) {
  HWND window = nullptr;
  PollFor(seconds, [&] { return (window = FindByCaption(text)) != nullptr; });
  return window;
}

std::wstring TextOf(HWND window) {
  // WM_GETTEXT rather than GetWindowText: the latter does not read other processes' controls.
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
    return L"";
  }
  std::vector<wchar_t> text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 5000, &copied);
  return std::wstring(text.data(), copied);
}

void PrintUtf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(size > 0 ? size : 1, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
  std::fputs(utf8.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  wchar_t className[128] = {};
  GetClassNameW(child, className, 128);
  PrintUtf8(std::to_wstring(GetDlgCtrlID(child)) + L"\t" + className + L"\t" +
            (IsWindowEnabled(child) ? L"enabled" : L"disabled") + L"\t" + TextOf(child));
  return TRUE;
}

LRESULT CALLBACK HoldWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int HoldHotkeys(double seconds) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = HoldWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"QuenloProbeHotkeys";
  RegisterClassW(&windowClass);
  // Visible (so that `close` finds it) but off-screen and without a frame.
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, kHoldWindowCaption,
                                WS_POPUP | WS_VISIBLE, -200, -200, 1, 1, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
  if (!window) return 1;
  const UINT keys[] = {VK_F5, VK_HOME, VK_END, VK_PRIOR, VK_NEXT};
  int held = 0;
  for (int i = 0; i < 5; ++i) held += RegisterHotKey(window, i + 1, 0, keys[i]) ? 1 : 0;
  std::printf("held %d\n", held);
  std::fflush(stdout);
  SetTimer(window, 1, static_cast<UINT>(seconds * 1000), nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER) break;
    DispatchMessageW(&message);
  }
  return 0;
}

// Whether a popup menu is on the screen: a visible window of the menu class, "#32768".
bool PopupMenuShown() {
  for (HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu;
       menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) {
    if (IsWindowVisible(menu)) return true;
  }
  return false;
}

int Usage() {
  std::fputs(
      "usage: quenlo-probe wait|close|gone|controls WINDOW [SECONDS]\n"
      "       quenlo-probe text WINDOW ID [SECONDS] | wait-text WINDOW ID PART [SECONDS]\n"
      "       quenlo-probe set-text|type WINDOW ID TEXT | click|checked WINDOW ID\n"
      "       quenlo-probe select WINDOW ID INDEX\n"
      "       quenlo-probe where|focus WINDOW | move WINDOW X Y | cursor X Y\n"
      "       quenlo-probe hold-keys [SECONDS] | free-key VK | menu shown|gone [SECONDS]\n",
      stderr);
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetProcessDPIAware();
  // Texts are printed as they are: a "\r\n" inside a control's text stays "\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  if (argc < 2) return Usage();
  const std::wstring command = argv[1];
  auto secondsAt = [&](int index) { return argc > index ? _wtof(argv[index]) : 30.0; };

  if (command == L"hold-keys") return HoldHotkeys(argc > 2 ? _wtof(argv[2]) : 600.0);
  if (command == L"cursor") {
    if (argc < 4) return Usage();
    return SetCursorPos(_wtoi(argv[2]), _wtoi(argv[3])) ? 0 : 1;
  }
  if (argc < 3) return Usage();
  if (command == L"free-key") {
    if (!RegisterHotKey(nullptr, 1, 0, static_cast<UINT>(_wtoi(argv[2])))) return 1;
    UnregisterHotKey(nullptr, 1);
    return 0;
  }
  if (command == L"menu") {
    const bool shown = std::wcscmp(argv[2], L"shown") == 0;
    if (!shown && std::wcscmp(argv[2], L"gone") != 0) return Usage();
    return PollFor(secondsAt(3), [&] { return PopupMenuShown() == shown; }) ? 0 : 1;
  }
  const wchar_t* windowText = argv[2];

  if (command == L"gone") {
    return PollFor(secondsAt(3), [&] { return FindByCaption(windowText) == nullptr; }) ? 0 : 1;
  }
  const bool takesId = command == L"text" || command == L"wait-text" || command == L"set-text" ||
                       command == L"type" || command == L"click" || command == L"checked" ||
                       command == L"select";
  if (takesId && argc < 4) return Usage();
  double seconds = secondsAt(3);  // wait, close, controls
  if (command == L"where") seconds = 0;
  if (command == L"text") seconds = secondsAt(4);
  if (command == L"wait-text") seconds = secondsAt(5);
  if (command == L"set-text" || command == L"type" || command == L"click" ||
      command == L"checked" || command == L"select" || command == L"move") {
    seconds = 10;
  }
  const HWND window = WaitForWindow(windowText, seconds);
  if (!window) return 1;

  if (command == L"wait" || command == L"close") {
    PrintUtf8(TextOf(window));
    if (command == L"close") PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
  }
  if (command == L"controls") {
    EnumChildWindows(window, PrintChild, 0);
    return 0;
  }
  if (command == L"focus") {
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    const bool known = GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
    const HWND focus = known ? thread.hwndFocus : nullptr;
    std::printf("%d\n", focus && IsChild(window, focus) ? GetDlgCtrlID(focus) : 0);
    return 0;
  }
  if (command == L"move") {
    if (argc < 5) return Usage();
    return SetWindowPos(window, nullptr, _wtoi(argv[3]), _wtoi(argv[4]), 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
  }
  if (command == L"where") {
    RECT client = {}, outer = {};
    POINT origin = {0, 0};
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    ClientToScreen(window, &origin);
    std::printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", origin.x, origin.y, client.right,
                client.bottom, outer.right - outer.left, outer.bottom - outer.top, outer.left,
                outer.top);
    return 0;
  }
  if (!takesId) return Usage();
  const HWND control = GetDlgItem(window, _wtoi(argv[3]));
  if (!control) return 1;
  if (command == L"text") {
    PrintUtf8(TextOf(control));
    return 0;
  }
  if (command == L"wait-text") {
    if (argc < 5) return Usage();
    std::wstring text;
    const bool found = PollFor(secondsAt(5), [&] {
      text = TextOf(control);
      return text.find(argv[4]) != std::wstring::npos;
    });
    PrintUtf8(text);
    return found ? 0 : 1;
  }
  if (command == L"set-text") {
    if (argc < 5) return Usage();
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]),
                               SMTO_ABORTIFHUNG, 5000, &result)
               ? 0
               : 1;
  }
  if (command == L"type") {
    if (argc < 5) return Usage();
    for (const wchar_t* character = argv[4]; *character; ++character) {
      DWORD_PTR result = 0;
      SendMessageTimeoutW(control, WM_CHAR, *character, 1, SMTO_ABORTIFHUNG, 5000, &result);
    }
    return 0;
  }
  if (command == L"click") return PostMessageW(control, BM_CLICK, 0, 0) ? 0 : 1;
  if (command == L"select") {
    if (argc < 5) return Usage();
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control, CB_SETCURSEL, _wtoi(argv[4]), 0, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result) == _wtoi(argv[4]) ? 0 : 1;
  }
  if (command == L"checked") {
    DWORD_PTR state = 0;
    SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
    std::printf("%d\n", state == BST_CHECKED ? 1 : 0);
    return 0;
  }
  return Usage();
}
