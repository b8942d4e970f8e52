#include "app/settings_file_win.h"

#include <windows.h>
// after <windows.h>, whose types it uses
#include <shlobj.h>

#include <fstream>
#include <system_error>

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
  std::filesystem::path temporary = path;
  temporary += L".new";
  {
    const std::string text = SettingsText(settings);
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) {
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  if (!MoveFileExW(temporary.c_str(), path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace quenlo
