// Settings: what the main window remembers between runs of the program, and the text of the
// settings file that holds it.
//
// The file is UTF-8 text, one "name=value" line per setting (see kSettingNames in the .cpp
// file); lines ending in "\r\n" are read too, and a UTF-8 byte-order mark is skipped. Each
// value is checked as strictly as its control would: the number boxes' texts hold only
// digits and "-" and are no longer than the box takes, the order is 0..3, the check box and
// the scan order one of their two words (as are the preview menu's check items), the drawing size one of DrawingSizeText's forms and
// the dialog's folder an absolute path on a drive ("C:\..."), without control characters.
// Any value that fails its check, and any setting missing from the file, keeps its default
// (the main window's initial state); unknown names and lines without "=" are skipped. A text
// longer than kMaxSettingsFileSize gives the defaults altogether. Nothing here fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "imaging/drawing_size.h"
#include "imaging/picture.h"

namespace quenlo {

constexpr std::size_t kMaxSettingsFileSize = 64 * 1024;
// The longest text of the number boxes that the form leaves unlimited ("就近偏移", "延时"):
// the boxes take no more, and the settings file reads back no more.
constexpr int kLongNumberBoxLength = 32;

struct Settings {
  std::string connectOffset = "1";       // 编辑框1 "连线偏移", at most 2 characters
  std::int32_t orderIndex = 2;           // 组合框1, "近+顺"
  std::string nearestOffset = "40";      // 编辑框4 "就近偏移"
  std::string delay = "1";               // 编辑框3 "延时(纳秒)"
  bool straightLines = true;             // 选择框1 "直线优化"
  ScanOrder scan = ScanOrder::kColumns;  // 单选框2 "左右"
  std::string threshold = "150";         // 编辑框5 "黑白阈值", at most 3 characters
  std::string strength = "0";            // 编辑框6 "消点强度", at most 3 characters
  DrawingSize drawingSize;               // the picture's own size
  std::string lastFolder;                // UTF-8; empty: the dialog starts in the program's folder
  bool fastStrokes = false;              // preview menu "快速笔画"
  bool toleranceOnePixel = false;        // preview menu "容差1像素"

  friend bool operator==(const Settings& a, const Settings& b);
  friend bool operator!=(const Settings& a, const Settings& b) { return !(a == b); }
};

Settings ParseSettings(std::string_view text);
std::string SettingsText(const Settings& settings);

// The dialog's folder as the platform writes it: on a drive ("C:\...", the Windows program's,
// and the form the two functions above keep), or absolute from the root ("/home/...", the
// Linux program's). A folder of the other form is refused as any bad value is, on reading and
// on writing.
enum class FolderStyle { kWindowsDrive, kPosix };
Settings ParseSettings(std::string_view text, FolderStyle folders);
std::string SettingsText(const Settings& settings, FolderStyle folders);

}  // namespace quenlo
