// Which paint program "絵を広げる" starts on a Linux desktop, chosen without starting anything:
// the first of kLinuxPaintPrograms found on the PATH; else `xdg-open`, with a blank picture for
// the desktop's own choice of program; else none, and the button says so
// (PaintProgramsMissingText). The lookup is handed in, so that the choice is tested without
// the programs. Nothing here fails.
#pragma once

#include <functional>
#include <string>

namespace quenlo {

// In the order they are tried: light programs first, the ones a desktop brings along after.
extern const char* const kLinuxPaintPrograms[4];

struct PaintLaunch {
  enum class Kind {
    kProgram,       // start `path` without arguments
    kBlankPicture,  // start `path` (xdg-open) with a blank picture's file
    kNone,          // nothing found: PaintProgramsMissingText
  };
  Kind kind = Kind::kNone;
  std::string path;
};

// `findOnPath` gives a program's full path, or an empty text when it is not found.
PaintLaunch ChoosePaintLaunch(const std::function<std::string(const std::string&)>& findOnPath);

// What the button says when neither a paint program nor xdg-open was found (UTF-8, "\r\n").
std::string PaintProgramsMissingText();

}  // namespace quenlo
