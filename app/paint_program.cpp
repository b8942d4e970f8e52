/*
 * Chooses how to start a paint program by asking the handed-in lookup for each name in
 * kLinuxPaintPrograms in turn, then for the desktop opener, and builds the message for when every
 * lookup came back empty.
 */
#include "app/paint_program.h"

namespace quenlo {

const char* const kLinuxPaintPrograms[4] = {"mtpaint", "kolourpaint", "pinta", "gimp"};

namespace {
constexpr char kDesktopOpener[] = "xdg-open";
}  // namespace

PaintLaunch ChoosePaintLaunch(const std::function<std::string(const std::string&)>& findOnPath) {
  for (const char* program : kLinuxPaintPrograms) {
    std::string path = findOnPath(program);
    if (!path.empty()) return {PaintLaunch::Kind::kProgram, std::move(path)};
  }
  std::string opener = findOnPath(kDesktopOpener);
  if (!opener.empty()) return {PaintLaunch::Kind::kBlankPicture, std::move(opener)};
  // A default PaintLaunch: kind kNone with an empty path.
  return {};
}

std::string PaintProgramsMissingText() {
  std::string names;
  // Each name is followed by the list separator, so the opener's name closes the list inside the
  // brackets.
  for (const char* program : kLinuxPaintPrograms) names += std::string(program) + "、";
  return "找不到画图程序（" + names + kDesktopOpener +
         "）。\r\n请安装其中一个画图程序，或自行打开一个绘图程序。";
}

}  // namespace quenlo
