#include "app/settings.h"

#include <algorithm>
#include <vector>

namespace quenlo {
namespace {

// Longer than any path the dialog can return.
constexpr std::size_t kMaxFolderLength = 4096;

constexpr char kConnectOffset[] = "connect_offset";
constexpr char kOrder[] = "order";
constexpr char kNearestOffset[] = "nearest_offset";
constexpr char kDelay[] = "delay";
constexpr char kStraightLines[] = "straight_lines";
constexpr char kScan[] = "scan";
constexpr char kThreshold[] = "threshold";
constexpr char kStrength[] = "strength";
constexpr char kDrawingSize[] = "drawing_size";
constexpr char kLastFolder[] = "last_folder";
constexpr char kFastStrokes[] = "fast_strokes";
constexpr char kToleranceOnePixel[] = "tolerance_1px";

// An on/off setting: exactly "on" or "off"; anything else leaves it as it is.
void ApplySwitch(std::string_view value, bool& setting) {
  if (value == "on" || value == "off") setting = value == "on";
}

const char* SwitchText(bool on) { return on ? "on" : "off"; }

// A number box's text: digits and "-" only, as the box lets them be typed, at most
// `maxLength` characters. An empty box is a text the user can leave, so it is kept.
bool IsBoxText(std::string_view value, std::size_t maxLength) {
  return value.size() <= maxLength && std::all_of(value.begin(), value.end(), [](char c) {
           return (c >= '0' && c <= '9') || c == '-';
         });
}

bool HasNoControlCharacters(std::string_view value) {
  return std::none_of(value.begin(), value.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool IsDriveFolder(std::string_view value) {
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (value.size() < 3 || value.size() > kMaxFolderLength || !isLetter(value[0]) ||
      value[1] != ':' || value[2] != '\\') {
    return false;
  }
  return HasNoControlCharacters(value);
}

bool IsPosixFolder(std::string_view value) {
  return !value.empty() && value.size() <= kMaxFolderLength && value[0] == '/' &&
         HasNoControlCharacters(value);
}

bool IsFolder(std::string_view value, FolderStyle folders) {
  return folders == FolderStyle::kPosix ? IsPosixFolder(value) : IsDriveFolder(value);
}

void ApplySetting(std::string_view name, std::string_view value, FolderStyle folders,
                  Settings& settings) {
  const std::string text(value);
  if (name == kConnectOffset) {
    if (IsBoxText(value, 2)) settings.connectOffset = text;
  } else if (name == kOrder) {
    if (value.size() == 1 && value[0] >= '0' && value[0] <= '3')
      settings.orderIndex = value[0] - '0';
  } else if (name == kNearestOffset) {
    if (IsBoxText(value, kLongNumberBoxLength)) settings.nearestOffset = text;
  } else if (name == kDelay) {
    if (IsBoxText(value, kLongNumberBoxLength)) settings.delay = text;
  } else if (name == kStraightLines) {
    ApplySwitch(value, settings.straightLines);
  } else if (name == kScan) {
    if (value == "rows" || value == "columns") {
      settings.scan = value == "rows" ? ScanOrder::kRows : ScanOrder::kColumns;
    }
  } else if (name == kThreshold) {
    if (IsBoxText(value, 3)) settings.threshold = text;
  } else if (name == kStrength) {
    if (IsBoxText(value, 3)) settings.strength = text;
  } else if (name == kDrawingSize) {
    ParseDrawingSizeText(text, settings.drawingSize);  // unchanged when refused
  } else if (name == kLastFolder) {
    if (IsFolder(value, folders)) settings.lastFolder = text;
  } else if (name == kFastStrokes) {
    ApplySwitch(value, settings.fastStrokes);
  } else if (name == kToleranceOnePixel) {
    ApplySwitch(value, settings.toleranceOnePixel);
  }
}

}  // namespace

bool operator==(const Settings& a, const Settings& b) {
  return a.connectOffset == b.connectOffset && a.orderIndex == b.orderIndex &&
         a.nearestOffset == b.nearestOffset && a.delay == b.delay &&
         a.straightLines == b.straightLines && a.scan == b.scan && a.threshold == b.threshold &&
         a.strength == b.strength && a.drawingSize == b.drawingSize && a.lastFolder == b.lastFolder &&
         a.fastStrokes == b.fastStrokes && a.toleranceOnePixel == b.toleranceOnePixel;
}

Settings ParseSettings(std::string_view text) {
  return ParseSettings(text, FolderStyle::kWindowsDrive);
}

Settings ParseSettings(std::string_view text, FolderStyle folders) {
  Settings settings;
  if (text.size() > kMaxSettingsFileSize) return settings;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    ApplySetting(line.substr(0, equals), line.substr(equals + 1), folders, settings);
  }
  return settings;
}

std::string SettingsText(const Settings& settings) {
  return SettingsText(settings, FolderStyle::kWindowsDrive);
}

std::string SettingsText(const Settings& settings, FolderStyle folders) {
  const std::vector<std::pair<const char*, std::string>> lines = {
      {kConnectOffset, settings.connectOffset},
      {kOrder, std::to_string(settings.orderIndex)},
      {kNearestOffset, settings.nearestOffset},
      {kDelay, settings.delay},
      {kStraightLines, SwitchText(settings.straightLines)},
      {kScan, settings.scan == ScanOrder::kRows ? "rows" : "columns"},
      {kThreshold, settings.threshold},
      {kStrength, settings.strength},
      {kDrawingSize, DrawingSizeText(settings.drawingSize)},
      // A folder that would not be read back (or would break the line) is not written.
      {kLastFolder, IsFolder(settings.lastFolder, folders) ? settings.lastFolder : std::string()},
      {kFastStrokes, SwitchText(settings.fastStrokes)},
      {kToleranceOnePixel, SwitchText(settings.toleranceOnePixel)},
  };
  std::string text = "# Quenlo's settings, written when Quenlo closes.\r\n";
  for (const auto& [name, value] : lines) text += std::string(name) + "=" + value + "\r\n";
  return text;
}

}  // namespace quenlo
