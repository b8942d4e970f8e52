/*
 * Carries a picture text from any road into the host's canvas and points, reporting failures
 * through the host. LoadPicture and LoadPictureAtNewSize share LoadReporting and differ only in
 * the failure-text function; an empty text at a new size shows the host's first picture instead.
 * PictureTextFromCommandLine turns program arguments into the same text form a drop produces.
 */
#include "preview/picture_loading_win.h"

#include <windows.h>
// after <windows.h>, whose types it uses
#include <shellapi.h>

#include <cwchar>
#include <filesystem>
#include <memory>
#include <vector>

#include "drawing/desktop_win.h"
#include "imaging/picture_operations.h"
#include "preview/drop_target_win.h"
#include "preview/load_failure_text.h"

namespace quenlo {
namespace {

// CommandLineToArgvW's array must be released with LocalFree, so the unique_ptr uses this deleter.
struct LocalFreer {
  void operator()(LPWSTR* arguments) const { LocalFree(arguments); }
};

}  // namespace

namespace {

using FailureText = std::string (*)(LoadFailure failure, const std::string& path);

bool LoadReporting(const std::wstring& text, PictureLoadingHost& host, FailureText failureText) {
  const std::vector<std::wstring> paths = SplitDroppedText(text);
  // A text naming several files is refused as a whole, and every name is listed in the report.
  if (paths.size() > 1) {
    std::vector<std::string> names;
    for (const std::wstring& path : paths) names.push_back(Utf8FromWide(path));
    host.ReportLoadFailure(SeveralFilesText(names));
    return false;
  }
  // std::filesystem::path keeps the wide characters, so folders with Chinese names open.
  const std::filesystem::path path(paths.empty() ? std::wstring() : paths.front());
  // The host's settings are read at this moment, so a box changed since the last load takes effect
  // now.
  const LoadFailure failure = TryLoadPictureFile(
      host.WorkingCanvas(), host.Points(), path, host.Threshold(), host.DotRemovalStrength(),
      host.LoadingScanOrder(), host.ChosenDrawingSize(), &host.Conversion());
  if (failure != LoadFailure::kNone) {
    // The report quotes the text as given, not the split path.
    host.ReportLoadFailure(failureText(failure, Utf8FromWide(text)));
    return false;
  }
  // The status is refreshed only after a successful load.
  host.RefreshStatus();
  return true;
}

}  // namespace

bool LoadPicture(const std::wstring& text, PictureLoadingHost& host) {
  return LoadReporting(text, host, LoadFailureText);
}

bool LoadPictureAtNewSize(const std::wstring& text, PictureLoadingHost& host) {
  if (!text.empty()) return LoadReporting(text, host, DrawingSizeFailureText);
  const LoadFailure failure = host.ShowFirstPicture();
  if (failure != LoadFailure::kNone) {
    host.ReportLoadFailure(DrawingSizeFailureText(failure, ""));
    return false;
  }
  host.RefreshStatus();
  return true;
}

std::wstring PictureTextFromCommandLine(const wchar_t* commandLine) {
  if (!commandLine || !*commandLine) return {};
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreer> arguments(CommandLineToArgvW(commandLine, &count));
  // Argument 0 is the program's name, so fewer than two means no picture was named.
  if (!arguments || count < 2) return {};
  std::vector<std::wstring> paths;
  for (int i = 1; i < count; ++i) {
    // Arguments that begin with "--" are the program's switches (app_win.h), not pictures.
    if (std::wcsncmp(arguments.get()[i], L"--", 2) != 0) paths.emplace_back(arguments.get()[i]);
  }
  // Every argument was a switch.
  if (paths.empty()) return {};
  return JoinDroppedPaths(paths);
}

}  // namespace quenlo
