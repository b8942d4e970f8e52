// Drop targets for files: a window registered here receives WM_DROPFILES for files dropped on
// it or on any of its child controls (the window system looks for the nearest ancestor that
// accepts files), and TakeDroppedText turns such a drop into the program's one text.
#pragma once

#include <windows.h>
// after <windows.h>, whose types it uses
#include <shellapi.h>

#include <string>
#include <vector>

namespace quenlo {

// Lets `window` accept dropped files, also from a less privileged shell when the program runs
// elevated. The result is not needed by anyone: a window that cannot be registered simply
// receives no drops.
void RegisterDropTarget(HWND window);

// The text of a drop: for one file its full path; for several files every full path followed
// by "\r\n", in the order the window system hands them over. Releases the drop handle (the
// message handler must not use it afterwards). An empty drop gives an empty text.
std::wstring TakeDroppedText(HDROP drop);

// The same joining for paths from elsewhere (the command line): one path as it is; several,
// each followed by "\r\n"; none, an empty text.
std::wstring JoinDroppedPaths(const std::vector<std::wstring>& paths);

// The paths of a drop's text, the other way: one text without "\r\n" is one path (an empty
// text none); otherwise the pieces between the line breaks, empty ones left out.
std::vector<std::wstring> SplitDroppedText(const std::wstring& text);

}  // namespace quenlo
