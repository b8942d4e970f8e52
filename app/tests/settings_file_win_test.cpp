// The settings file under Wine: two programs saving at the same moment, as two instances
// closing together (or at the end of a session) do. This test program starts itself twice as
// those two instances; each saves its own settings over and over, while the parent reads the
// file: every read, and the file at the end, is one of the two whole texts.
#include "app/settings_file_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace quenlo {
namespace {

constexpr char kInstanceVariable[] = "QUENLO_SETTINGS_INSTANCE";
constexpr int kSavesPerInstance = 150;

// The two instances' settings: texts of different lengths, so that a mixture shows.
Settings InstanceSettings(char instance) {
  Settings settings;
  if (instance == 'A') {
    settings.delay = "1000";
    settings.lastFolder = "C:\\" + std::string(2000, 'a');
  } else {
    settings.delay = "2";
    settings.lastFolder = "C:\\b";
  }
  return settings;
}

// The file's text through one handle, so that a file replaced meanwhile is read whole (a size
// taken by name and the bytes read from another open could come from two files); empty when
// it cannot be opened. Sharing everything: the reader must not stop a save's move.
std::string FileText() {
  const HANDLE file = CreateFileW(SettingsFilePath().c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string text;
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0) {
    text.append(buffer, count);
  }
  CloseHandle(file);
  return text;
}

// Run only as one of the two instances the test below starts.
TEST(SettingsFileInstance, SavesOverAndOver) {
  const char* instance = std::getenv(kInstanceVariable);
  if (!instance) GTEST_SKIP() << "started by SettingsFile.TwoInstancesSavingAtOnce";
  const Settings settings = InstanceSettings(instance[0]);
  for (int i = 0; i < kSavesPerInstance; ++i) SaveSettingsFile(settings);
}

PROCESS_INFORMATION StartInstance(char instance) {
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring commandLine =
      L"\"" + std::wstring(program) + L"\" --gtest_filter=SettingsFileInstance.*";
  SetEnvironmentVariableA(kInstanceVariable, std::string(1, instance).c_str());
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                 &startup, &process);
  SetEnvironmentVariableA(kInstanceVariable, nullptr);
  return process;
}

TEST(SettingsFile, TwoInstancesSavingAtOnceLeaveOneWholeFile) {
  if (std::getenv(kInstanceVariable)) GTEST_SKIP();
  ASSERT_FALSE(SettingsFilePath().empty());
  const std::string textA = SettingsText(InstanceSettings('A'));
  const std::string textB = SettingsText(InstanceSettings('B'));
  ASSERT_TRUE(SaveSettingsFile(InstanceSettings('B')));

  const PROCESS_INFORMATION a = StartInstance('A');
  const PROCESS_INFORMATION b = StartInstance('B');
  ASSERT_NE(a.hProcess, nullptr);
  ASSERT_NE(b.hProcess, nullptr);
  const HANDLE both[] = {a.hProcess, b.hProcess};
  int reads = 0, torn = 0;
  // Reads while both save, until both have ended (at most two minutes).
  const DWORD start = GetTickCount();
  while (WaitForMultipleObjects(2, both, TRUE, 0) == WAIT_TIMEOUT &&
         GetTickCount() - start < 120000) {
    const std::string text = FileText();
    ++reads;
    // An empty read: the file was being replaced just then, which readers see as missing.
    if (!text.empty() && text != textA && text != textB) ++torn;
  }
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 10000), WAIT_OBJECT_0);
  for (const PROCESS_INFORMATION& process : {a, b}) {
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  const std::string last = FileText();
  EXPECT_TRUE(last == textA || last == textB) << last.size() << " bytes";
  // No temporary file is left behind.
  WIN32_FIND_DATAW found;
  const std::wstring pattern = SettingsFilePath().parent_path().wstring() + L"\\*";
  int files = 0;
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace quenlo
