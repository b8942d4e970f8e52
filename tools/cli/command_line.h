// The command line of quenlo-cli.exe on Windows: the wide arguments as UTF-8, so that every
// command sees the same text on both systems and file names outside the ANSI code page work.
// Also puts standard output into binary mode, so that lines end in "\n" there too.
#pragma once

#include <string>
#include <vector>

namespace quenlo::cli {

#ifdef _WIN32
// argv[1..argc) as UTF-8.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);
#endif

}  // namespace quenlo::cli
