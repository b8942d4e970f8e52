// The settings file on disk: "Quenlo\settings.ini" in the user's application-data folder
// (the roaming one, %APPDATA%). Its text is Settings' (app/settings.h).
//
// LoadSettingsFile never fails: a missing, unreadable, oversized or damaged file gives the
// defaults (or, for a damaged value, that setting's default). SaveSettingsFile writes a
// temporary file of its own beside it, flushes it to the disk and then replaces the old one,
// so a program ended while saving leaves the previous settings, and instances saving at the
// same moment leave one of their files whole; it returns false, changing nothing, when the
// folder cannot be found or written.
#pragma once

#include <filesystem>

#include "app/settings.h"

namespace quenlo {

// Empty when the application-data folder is unknown.
std::filesystem::path SettingsFilePath();

Settings LoadSettingsFile();
bool SaveSettingsFile(const Settings& settings);

}  // namespace quenlo
