// The texts the main window builds from the program's state: the status text that
// RefreshStatus writes into the log box, and the caption once the hotkey is registered.
// Texts are UTF-8 with "\r\n" line breaks.
#pragma once

#include <cstddef>
#include <string>

namespace quenlo {

// "\r\n该图有" N "个黑点\r\n\r\n鼠标放在画图位置按" hotkey "键启动开始绘画\r\n\r\n再次按" hotkey
// "键停止": begins with a line break and has none at its end.
std::string StatusText(std::size_t pointCount, const std::string& hotkeyName);

// The main window's caption with the registered hotkey: caption + " - 快捷键【" + hotkey + "】".
std::string CaptionWithHotkey(const std::string& caption, const std::string& hotkeyName);

// The log box's text when the hotkey is pressed while a picture operation (细化) is still
// rebuilding the point list: no run starts, and the text says why and what to do.
std::string BusyRefusalText(const std::string& hotkeyName);

// Put before the caption while a thinning works: "细化中 第" cycle "轮 " percent "% - ".
std::string ThinningProgressCaptionPrefix(int cycle, int percent);

}  // namespace quenlo
