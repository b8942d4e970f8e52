// quenlo-cli's commands. Each takes the arguments after its name (UTF-8) and returns the
// process exit status: 0 done, 1 the work failed (e.g. an output file could not be written),
// 2 the command line was wrong (usage printed on standard error).
#pragma once

#include <string>
#include <vector>

namespace quenlo::cli {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// process (PICTURE | --builtin) [picture options] [STEP ...]: prints "W H N" and the points.
int RunProcessCommand(const std::vector<std::string>& args);
extern const char kProcessUsage[];

// plan (PICTURE | --builtin) [picture options] [STEP ...] [plan options]: prints the planned run.
int RunPlanCommand(const std::vector<std::string>& args);
extern const char kPlanUsage[];

// draw (PICTURE | --builtin) [picture options] [STEP ...] [plan options] [draw options]: draws
// the points on the desktop (X11 builds only).
int RunDrawCommand(const std::vector<std::string>& args);
extern const char kDrawUsage[];

// Prints "quenlo-cli: <message>" and `usage` on standard error; returns kExitUsage.
int UsageError(const std::string& message, const char* usage);

}  // namespace quenlo::cli
