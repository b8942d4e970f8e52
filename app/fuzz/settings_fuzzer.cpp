// The settings parser on any bytes: it must not fail, and whatever it accepts must be written
// and read back to the same settings (a value that the writer could not write back, such as a
// folder with a line break in it, would change the settings at the next start).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quenlo::Settings parsed =
      quenlo::ParseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  if (quenlo::ParseSettings(quenlo::SettingsText(parsed)) != parsed) std::abort();
  return 0;
}
