#include "app/settings_file_win.h"

#include <windows.h>
// after <windows.h>, whose types it uses
#include <shlobj.h>

#include <system_error>

#include "base/win/handles.h"
#include "imaging/canvas.h"

namespace quenlo {

std::filesystem::path SettingsFilePath() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)) ||
      folder[0] == L'\0') {
    return {};
  }
  return std::filesystem::path(folder) / L"Quenlo" / L"settings.ini";
}

Settings LoadSettingsFile() {
  const std::filesystem::path path = SettingsFilePath();
  std::error_code error;
  if (path.empty() || std::filesystem::file_size(path, error) > kMaxSettingsFileSize || error) {
    return Settings();
  }
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  return ParseSettings(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool SaveSettingsFile(const Settings& settings) {
  const std::filesystem::path path = SettingsFilePath();
  if (path.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // A temporary file of this save's own, beside the settings file: instances that close at the
  // same moment each write a whole file of their own, and each move puts a whole one in place.
  wchar_t temporary[MAX_PATH] = {};
  if (!GetTempFileNameW(path.parent_path().c_str(), L"ini", 0, temporary)) return false;
  const std::string text = SettingsText(settings);
  bool written = false;
  const HANDLE opened = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened != INVALID_HANDLE_VALUE) {
    const KernelHandle file(opened);
    DWORD count = 0;
    // On the disk before the move, so that a crash after it cannot leave an empty file.
    written =
        WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &count, nullptr) &&
        count == text.size() && FlushFileBuffers(file.Get());
  }
  if (!written ||
      !MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary);
    return false;
  }
  return true;
}

}  // namespace quenlo
