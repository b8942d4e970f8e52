// The picture part of quenlo-cli's commands: which picture to start from, the settings, and
// the buttons to run on it, as the program itself would.
//
//   (PICTURE | --builtin) [--threshold N] [--strength N] [--scan rows|columns]
//   [--fit WxH | --scale P] [STEP ...] [--out FILE.bmp]
//
// PICTURE is loaded as picture loading does (defaults: threshold 150, strength 0, column
// order: the main window's initial settings); --builtin starts from the built-in picture as
// start-up does. --fit and --scale choose the drawing size (default: the picture's own), the
// picture being resampled before black and white as the main window does. Each STEP runs one button
// on the canvas picture, in the order given: "bw" (black and white and points, with the threshold
// and strength), "invert", "thin". --out writes the final canvas picture as a BMP file. Options may
// also be written --name=value; after "--" every argument is a picture or a step.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "imaging/canvas.h"
#include "imaging/drawing_size.h"
#include "imaging/picture.h"
#include "imaging/picture_operations.h"

namespace quenlo::cli {

enum class PictureStep { kBlackAndWhite, kInvert, kThin };

struct PictureOptions {
  bool builtin = false;
  std::string picturePath;  // UTF-8; used when not builtin
  std::int32_t threshold = 150;
  std::int32_t strength = 0;
  ScanOrder scan = ScanOrder::kColumns;
  DrawingSize size;  // the picture's own unless --fit or --scale
  std::vector<PictureStep> steps;
  std::string outPath;  // UTF-8; empty: no file written
};

// The usage lines of the picture options, to be shown under a command's own usage line.
extern const char kPictureOptionsHelp[];

// Parses the picture options and the picture and steps. Options that it does not know are
// left in `rest`, in order, for the command: those named in `commandValueOptions` together
// with their value, any other one (starting with "-") alone. False with a message in `error`
// for a missing value, a number that is not a signed 32-bit decimal, an unknown --scan or
// step, a --fit or --scale out of range or both given, a missing or second picture.
bool ParsePictureOptions(const std::vector<std::string>& args,
                         const std::vector<std::string>& commandValueOptions,
                         PictureOptions& options, std::vector<std::string>& rest,
                         std::string& error);

// Splits "--name=value" or "--name value" at rest[i] (moving i past a separate value) into
// name and value. False, with a message, when the value is missing.
bool TakeOptionValue(const std::vector<std::string>& rest, std::size_t& i, std::string& name,
                     std::string& value, std::string& error);

// Reads a whole signed 32-bit decimal number strictly: an optional sign and digits, nothing
// else, within range (false otherwise). Settings typed into the window are read leniently
// instead (ReadWholeNumberLeniently, base/whole_number.h).
bool ParseWholeNumberStrictly(const std::string& text, std::int32_t& value);

struct PictureResult {
  Canvas canvas{kFormCanvasWidth, kFormCanvasHeight};
  PointList points;
};

// Loads the picture and runs the steps; returns the exit status (commands.h). kExitFailed
// when the --out file cannot be written, kExitUsage when the picture would be over the pixel
// limit at the drawing size, each with a message in `error`; a picture that cannot be read
// gives a 0 x 0 canvas and no points (kExitDone).
int RunPictureOptions(const PictureOptions& options, PictureResult& result, std::string& error);

// Writes "W H N" and then the N points as "x y" lines.
void WritePoints(std::FILE* out, const Canvas& canvas, const PointList& points);

}  // namespace quenlo::cli
