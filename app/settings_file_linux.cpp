#include "app/settings_file_linux.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "imaging/canvas.h"

namespace quenlo {
namespace {

std::filesystem::path AbsoluteFolderFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return {};
  return std::filesystem::path(value);
}

bool WriteAll(int file, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = write(file, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace

std::filesystem::path LinuxSettingsFilePath() {
  std::filesystem::path folder = AbsoluteFolderFromEnvironment("XDG_CONFIG_HOME");
  if (folder.empty()) {
    const std::filesystem::path home = AbsoluteFolderFromEnvironment("HOME");
    if (home.empty()) return {};
    folder = home / ".config";
  }
  return folder / "quenlo" / "settings.ini";
}

Settings LoadSettingsFileAt(const std::filesystem::path& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error) ||
      std::filesystem::file_size(path, error) > kMaxSettingsFileSize || error) {
    return Settings();
  }
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  return ParseSettings(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                       FolderStyle::kPosix);
}

bool SaveSettingsFileAt(const std::filesystem::path& path, const Settings& settings) {
  if (path.empty() || !path.has_filename()) return false;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // mkstemp makes a name no other writer uses, so two programs saving at once do not write
  // into each other's temporary file.
  std::string temporary = path.string() + ".XXXXXX";
  const int file = mkstemp(temporary.data());
  if (file < 0) return false;
  const bool written = WriteAll(file, SettingsText(settings, FolderStyle::kPosix)) &&
                       fchmod(file, 0644) == 0 && fsync(file) == 0;
  const bool closed = close(file) == 0;
  if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  const int folder = open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

}  // namespace quenlo
