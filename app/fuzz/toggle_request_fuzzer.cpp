// The toggle socket's request reader on any bytes: it must not fail, and whatever it accepts
// must be a request whose own line reads back to the same request and fits in one line of the
// conversation (the command sends that line, and the instance must take it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/toggle_socket_linux.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quenlo::ToggleRequest request;
  std::string error;
  if (!quenlo::ParseToggleRequest(std::string_view(reinterpret_cast<const char*>(data), size),
                                  request, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string line = quenlo::ToggleRequestLine(request);
  quenlo::ToggleRequest again;
  if (line.size() + 1 > quenlo::kMaxToggleLine || !quenlo::ParseToggleRequest(line, again, error) ||
      again.action != request.action || again.at.x != request.at.x || again.at.y != request.at.y) {
    std::abort();
  }
  return 0;
}
