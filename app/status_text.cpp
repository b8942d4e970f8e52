#include "app/status_text.h"

namespace quenlo {

std::string StatusText(std::size_t pointCount, const std::string& hotkeyName) {
  return "\r\n该图有" + std::to_string(pointCount) + "个黑点\r\n\r\n鼠标放在画图位置按" +
         hotkeyName + "键启动开始绘画\r\n\r\n再次按" + hotkeyName + "键停止";
}

std::string CaptionWithHotkey(const std::string& caption, const std::string& hotkeyName) {
  return caption + " - 快捷键【" + hotkeyName + "】";
}

std::string BusyRefusalText(const std::string& hotkeyName) {
  return "\r\n图片正在细化，现在不能作画\r\n\r\n细化完成后再按" + hotkeyName + "键启动开始绘画";
}

std::string ThinningProgressCaptionPrefix(int cycle, int percent) {
  return "细化中 第" + std::to_string(cycle) + "轮 " + std::to_string(percent) + "% - ";
}

}  // namespace quenlo
