#include "app/number_box_win.h"

#include <commctrl.h>

namespace quenlo {
namespace {

constexpr UINT_PTR kNumberBoxSubclass = 0x4E42;  // "NB"

bool IsNumberCharacter(wchar_t character) {
  return (character >= L'0' && character <= L'9') || character == L'-';
}

std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

LRESULT CALLBACK NumberBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                               UINT_PTR subclass, DWORD_PTR) {
  switch (message) {
    case WM_CHAR: {
      const auto character = static_cast<wchar_t>(wParam);
      if (character == L'\r' || character == L'\n' || character == L'\t') return 0;
      if (character >= L' ' && !IsNumberCharacter(character)) return 0;
      break;
    }
    case WM_GETDLGCODE:
      // Enter stays in the box (where it does nothing) instead of going to the window's
      // dialog keys, which would press a default button the window does not have.
      if (lParam != 0 && reinterpret_cast<const MSG*>(lParam)->message == WM_KEYDOWN &&
          reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN) {
        return DefSubclassProc(edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
      }
      break;
    case WM_PASTE:
      try {
        const std::wstring kept = NumberCharacters(ClipboardText(edit));
        SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
      } catch (...) {
        // Out of memory for the clipboard's text: nothing is pasted, and nothing is thrown
        // into the window system.
      }
      return 0;
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, NumberBoxProc, subclass);
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

std::wstring NumberCharacters(const std::wstring& text) {
  std::wstring kept;
  for (wchar_t character : text) {
    if (IsNumberCharacter(character)) kept += character;
  }
  return kept;
}

void MakeNumberBox(HWND edit, int maxLength) {
  if (maxLength > 0) SendMessageW(edit, EM_LIMITTEXT, maxLength, 0);
  SetWindowSubclass(edit, NumberBoxProc, kNumberBoxSubclass, 0);
}

}  // namespace quenlo
