// `quenlo --toggle [--place | --at X,Y]`: the command a desktop's keyboard settings bind to a
// key, in place of a global hotkey. It sends one request to the running quenlo of this user and
// display (toggle_socket_linux.h), prints the answer and exits; it needs no display itself.
//
//   quenlo --toggle           what the hotkey does: starts a run at the pointer on X11, the
//                             placement by a click on Wayland; stops the run in progress
//   quenlo --toggle --place   the placement by a click on any display
//   quenlo --toggle --at X,Y  a run with the picture's top-left at screen point X,Y
//
// Exit status: kToggleAnswered (0) with the answer ("started", "placing", "stopped",
// "cancelled") on standard output; otherwise a message on standard error and one of the others.
#pragma once

#include <string>
#include <vector>

#include "app/toggle_socket_linux.h"

namespace quenlo {

constexpr int kToggleAnswered = 0;
constexpr int kToggleNotRunning = 1;
constexpr int kToggleRefused = 2;
constexpr int kToggleFailed = 3;  // the instance did not do it, or did not answer
constexpr int kToggleUsage = 64;

// How long the command waits for the instance's answer (its window's thread answers).
constexpr int kToggleAnswerLimitMs = 5000;

// Whether the program's arguments (without the program's name) ask for the toggle command.
bool IsToggleCommand(const std::vector<std::string>& arguments);

// Reads the arguments into the request; false with `error` on anything else.
bool ParseToggleArguments(const std::vector<std::string>& arguments, ToggleRequest& request,
                          std::string& error);

// Runs the command against the socket at `place`; `out` and `err` get what goes to standard
// output and standard error. Returns the exit status.
int RunToggleCommand(const std::vector<std::string>& arguments, const ToggleSocketPlace& place,
                     std::string& out, std::string& err);

}  // namespace quenlo
