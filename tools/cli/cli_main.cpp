// quenlo-cli: runs the program's picture operations outside the window, for tests and for
// looking at what a picture becomes. Each command lives in a file of its own; this file only
// picks the command by its name.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/cli/command_line.h"
#include "tools/cli/commands.h"
#include "tools/cli/picture_options.h"

namespace quenlo::cli {

namespace {

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
  const char* usage;
};

// One line per command.
const Command kCommands[] = {
    {"process", &RunProcessCommand, kProcessUsage},
    {"plan", &RunPlanCommand, kPlanUsage},
#ifdef QUENLO_CLI_DRAW
    {"draw", &RunDrawCommand, kDrawUsage},
#endif
};

void PrintHelp(std::FILE* out) {
  std::fputs("usage: quenlo-cli COMMAND [ARGS...]\n\n", out);
  for (const Command& command : kCommands) std::fputs(command.usage, out);
  std::fputs("\nPicture options:\n", out);
  std::fputs(kPictureOptionsHelp, out);
}

}  // namespace

int UsageError(const std::string& message, const char* usage) {
  std::fprintf(stderr, "quenlo-cli: %s\n%s", message.c_str(), usage);
  std::fputs("Picture options:\n", stderr);
  std::fputs(kPictureOptionsHelp, stderr);
  return kExitUsage;
}

int RunCli(const std::vector<std::string>& args) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    PrintHelp(stdout);
    return kExitDone;
  }
  for (const Command& command : kCommands) {
    if (!args.empty() && args[0] == command.name)
      return command.run(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  std::fprintf(stderr, "quenlo-cli: %s\n",
               args.empty() ? "no command given" : ("unknown command " + args[0]).c_str());
  PrintHelp(stderr);
  return kExitUsage;
}

}  // namespace quenlo::cli

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  return quenlo::cli::RunCli(quenlo::cli::Utf8Arguments(argc, argv));
}
#else
int main(int argc, char** argv) {
  return quenlo::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
