// quenlo-cli process: runs picture loading (or start-up's first picture) and the given
// buttons, then prints the canvas size and the PointList.
#include <cstdio>

#include "tools/cli/commands.h"
#include "tools/cli/picture_options.h"

namespace quenlo::cli {

const char kProcessUsage[] =
    "usage: quenlo-cli process (PICTURE | --builtin) [--threshold N] [--strength N]\n"
    "                          [--scan rows|columns] [--fit WxH | --scale P] [STEP ...]\n"
    "                          [--out FILE.bmp]\n"
    "Prints \"W H N\" (canvas width, height, number of points), then the N points as \"x y\".\n";

int RunProcessCommand(const std::vector<std::string>& args) {
  PictureOptions options;
  std::vector<std::string> rest;
  std::string error;
  if (!ParsePictureOptions(args, {}, options, rest, error)) return UsageError(error, kProcessUsage);
  if (!rest.empty()) return UsageError("unknown option " + rest.front(), kProcessUsage);
  PictureResult result;
  if (const int status = RunPictureOptions(options, result, error); status != kExitDone) {
    std::fprintf(stderr, "quenlo-cli: %s\n", error.c_str());
    return status;
  }
  WritePoints(stdout, result.canvas, result.points);
  return kExitDone;
}

}  // namespace quenlo::cli
