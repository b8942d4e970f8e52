/*
 * Implements the `quenlo --toggle` command as functions with no state of their own.
 * ParseToggleArguments turns the arguments into a ToggleRequest, and SendToggleRequest carries it
 * to the running instance. RunToggleCommand turns the client's result and the answer into output
 * text and an exit status. Point checking is left to the socket's parser, so the command and the
 * instance accept the same coordinates.
 */
#include "app/toggle_command_linux.h"

namespace quenlo {

// --toggle counts at any position.
bool IsToggleCommand(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--toggle") return true;
  }
  return false;
}

bool ParseToggleArguments(const std::vector<std::string>& arguments, ToggleRequest& request,
                          std::string& error) {
  // Reset first, so arguments with neither --place nor --at yield a plain toggle.
  request = ToggleRequest{};
  bool chosen = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--toggle") continue;
    // atValue stays empty for --place. --at takes the next argument only when one exists, so a
    // trailing --at falls to the unknown-argument branch.
    std::string atValue;
    if (argument == "--place") {
      request.action = ToggleAction::kPlace;
    } else if (argument == "--at" && i + 1 < arguments.size()) {
      atValue = arguments[++i];
    } else if (argument.rfind("--at=", 0) == 0) {
      atValue = argument.substr(5);
    } else {
      error = "unknown argument for --toggle: '" + argument + "'";
      return false;
    }
    // Checked after the value was read, so a second --place or --at is refused in either order.
    if (chosen) {
      error = "--place and --at exclude each other, and each comes once";
      return false;
    }
    chosen = true;
    if (request.action == ToggleAction::kPlace) continue;
    // The socket's own reader checks the point, so that both ends agree on what is valid.
    ToggleRequest parsed;
    // The value is wrapped as a request line: "10,-20" becomes "toggle at 10,-20", while "10"
    // fails for lack of a comma. The parser's error is replaced by one that names the argument.
    if (!ParseToggleRequest("toggle at " + atValue, parsed, error)) {
      error = "--at needs X,Y in screen pixels, not '" + atValue + "'";
      return false;
    }
    request = parsed;
  }
  return true;
}

int RunToggleCommand(const std::vector<std::string>& arguments, const ToggleSocketPlace& place,
                     std::string& out, std::string& err) {
  ToggleRequest request;
  std::string error;
  if (!ParseToggleArguments(arguments, request, error)) {
    err = "quenlo: " + error + "\nusage: quenlo --toggle [--place | --at X,Y]\n";
    return kToggleUsage;
  }
  const std::string whereNote =
      place.fallbackFolder ? " (XDG_RUNTIME_DIR is not set: looked in " + place.folder + ")" : "";
  std::string answer;
  switch (SendToggleRequest(place.socketPath, request, kToggleAnswerLimitMs, answer, error)) {
    case ToggleClientResult::kAnswered:
      // The instance reports its own failures as answer lines, so a kAnswered result can still
      // mean failure here.
      if (answer.rfind("error:", 0) == 0) {
        err = "quenlo: the running Quenlo did not do it: " + answer + "\n";
        return kToggleFailed;
      }
      // ReadLine stripped the '\n', so it is added back for standard output.
      out = answer + "\n";
      return kToggleAnswered;
    case ToggleClientResult::kNotRunning:
      err = "Quenlo is not running: start quenlo first" + whereNote + ".\n";
      return kToggleNotRunning;
    case ToggleClientResult::kRefused:
      err = "quenlo: refused: " + error + whereNote + "\n";
      return kToggleRefused;
    // kFailed leaves the client's error for the shared message below.
    case ToggleClientResult::kFailed:
      break;
  }
  err = "quenlo: " + error + "\n";
  return kToggleFailed;
}

}  // namespace quenlo
