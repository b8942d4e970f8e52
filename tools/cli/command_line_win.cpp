/*
 * Puts standard output into binary mode, so a printed "\n" is not widened to "\r\n", then converts
 * each wide argument after argv[0] to UTF-8.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "tools/cli/command_line.h"

namespace quenlo::cli {

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    // The size counts the closing null, so the text gets size - 1 characters; a failed conversion
    // (size 0) gives an empty argument.
    std::string text(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, text.data(), size, nullptr, nullptr);
    args.push_back(std::move(text));
  }
  return args;
}

}  // namespace quenlo::cli
