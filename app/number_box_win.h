// Number boxes: single-line edit boxes that take only the characters of a whole number.
//
// MakeNumberBox subclasses `edit` so that typed characters other than the digits 0-9 and "-"
// are dropped (control keys such as Backspace and the clipboard shortcuts still work; Enter and
// Tab insert nothing and do not beep), and text pasted from the clipboard keeps only its
// digits and "-". A `maxLength` above 0 limits the text to that many characters (EM_LIMITTEXT).
// The subclass is removed when the box is destroyed.
#pragma once

#include <windows.h>

#include <string>

namespace quenlo {

void MakeNumberBox(HWND edit, int maxLength);

// The characters of `text` that a number box accepts, in order.
std::wstring NumberCharacters(const std::wstring& text);

}  // namespace quenlo
