// The settings file on Linux: $XDG_CONFIG_HOME/quenlo/settings.ini, or ~/.config/quenlo/
// settings.ini when XDG_CONFIG_HOME is unset, empty or not absolute. Its text is app/settings.h's.
//
// Saving writes a unique temporary file in the same folder, flushes it to the disk and renames
// it over the old file, so that a crash or a full disk leaves either the old file or the new
// one, never half of one; the folder is made when missing. Loading gives the defaults for a
// missing, unreadable or oversized file.
#pragma once

#include <filesystem>

#include "app/settings.h"

namespace quenlo {

// Empty when neither XDG_CONFIG_HOME nor HOME gives an absolute folder.
std::filesystem::path LinuxSettingsFilePath();

Settings LoadSettingsFileAt(const std::filesystem::path& path);
// False, with the old file (if any) left as it was and no temporary left behind, when the
// folder cannot be made or the file cannot be written, flushed or renamed.
bool SaveSettingsFileAt(const std::filesystem::path& path, const Settings& settings);

}  // namespace quenlo
