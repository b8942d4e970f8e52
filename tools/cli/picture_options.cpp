/*
 * Turns a command's arguments into PictureOptions and runs them through the program's own loading
 * and button operations. ParsePictureOptions separates the picture, the steps and this file's
 * options, and leaves every other option in `rest` for the command's own parser. RunPictureOptions
 * then loads the file or the built-in picture into the canvas, runs the steps in order and can
 * write the canvas to a file. ParseWholeNumberStrictly and TakeOptionValue are shared with the
 * command parsers, and WritePoints prints the result as "W H N" followed by one point per line.
 */
#include "tools/cli/picture_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "imaging/bitmap_surface.h"
#include "imaging/builtin_picture.h"
#include "tools/cli/commands.h"

namespace quenlo::cli {

const char kPictureOptionsHelp[] =
    "  PICTURE            a JPEG, PNG, GIF or BMP file, loaded as picture loading does\n"
    "  --builtin          start from the built-in picture, as start-up does\n"
    "  --threshold N      black-and-white threshold (default 150)\n"
    "  --strength N       dot-removal strength (default 0)\n"
    "  --scan rows|columns  point order when loading (default columns)\n"
    "  --fit WxH          draw the picture fitted within W x H pixels, keeping its shape\n"
    "  --scale P          draw the picture at P percent of its size (default: its own size)\n"
    "  STEP               bw | invert | thin: a button run on the picture, in order\n"
    "  --out FILE.bmp     also write the final canvas picture as a BMP file\n";

namespace {

// The match is exact and case-sensitive; for any other word it returns false and leaves `step`
// unchanged.
bool ParseStep(const std::string& word, PictureStep& step) {
  if (word == "bw") {
    step = PictureStep::kBlackAndWhite;
  } else if (word == "invert") {
    step = PictureStep::kInvert;
  } else if (word == "thin") {
    step = PictureStep::kThin;
  } else {
    return false;
  }
  return true;
}

// Applies one of our value options; false with `error` set when the value is not usable.
bool ApplyValueOption(const std::string& name, const std::string& value, PictureOptions& options,
                      std::string& error) {
  // Only the form is checked here, a whole signed 32-bit number; negative values pass.
  if (name == "--threshold" || name == "--strength") {
    std::int32_t number = 0;
    if (!ParseWholeNumberStrictly(value, number)) {
      error = name + " needs a whole number, not '" + value + "'";
      return false;
    }
    (name == "--threshold" ? options.threshold : options.strength) = number;
  } else if (name == "--scan") {
    if (value != "rows" && value != "columns") {
      error = "--scan takes rows or columns, not '" + value + "'";
      return false;
    }
    options.scan = value == "rows" ? ScanOrder::kRows : ScanOrder::kColumns;
  } else if (name == "--fit" || name == "--scale") {
    // The size is no longer the picture's own once an earlier --fit or --scale has set it, so
    // repeating the same option is refused too, as in "--fit 10x10 --fit 20x20".
    if (!options.size.IsOwnSize()) {
      error = "give --fit or --scale, not both";
      return false;
    }
    const bool fit = name == "--fit";
    if (!(fit ? ParseFitText(value, options.size) : ParseScaleText(value, options.size))) {
      error =
          fit ? "--fit takes WxH, each 1.." + std::to_string(kMaxFitSide) + ", not '" + value + "'"
              : "--scale takes a percentage 1.." + std::to_string(kMaxScalePercent) + ", not '" +
                    value + "'";
      return false;
    }
  } else {  // --out
    // "--out=" reaches this point with an empty value.
    if (value.empty()) {
      error = "--out needs a file name";
      return false;
    }
    options.outPath = value;
  }
  return true;
}

// Must name the same options that ApplyValueOption handles, since any name it does not test for
// falls into that function's --out branch.
bool IsOurValueOption(const std::string& name) {
  return name == "--threshold" || name == "--strength" || name == "--scan" || name == "--out" ||
         name == "--fit" || name == "--scale";
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Examples: "+5" and "-5" give 5 and -5, while "+-5", " 5", "12a", "-" and "2147483648" are all
// refused.
bool ParseWholeNumberStrictly(const std::string& text, std::int32_t& value) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // from_chars takes a '-' but not a '+'; a sign must be followed by a digit.
  if (begin != end && *begin == '+') ++begin;
  // After an optional '+', an empty text or one that does not start with a digit or '-' fails, for
  // example "" or "+".
  if (begin == end || !(*begin == '-' || (*begin >= '0' && *begin <= '9'))) return false;
  // A '-' is allowed only as the first character, so "+-5" is refused here.
  if (*begin == '-' && begin != text.data()) return false;
  const auto [stop, result] = std::from_chars(begin, end, value);
  // Overflow gives result_out_of_range, and trailing characters leave `stop` short of `end`;
  // either one fails.
  return result == std::errc() && stop == end;
}

// `i` moves only when the value is the next argument, and that argument is taken as it is, so
// "--threshold -3" works.
bool TakeOptionValue(const std::vector<std::string>& rest, std::size_t& i, std::string& name,
                     std::string& value, std::string& error) {
  const std::string& arg = rest[i];
  const std::size_t equals = arg.find('=');
  name = arg.substr(0, equals);
  // The split is at the first '=', so "--out=a=b.bmp" names the file "a=b.bmp", and "--out=" gives
  // an empty value.
  if (equals != std::string::npos) {
    value = arg.substr(equals + 1);
  } else if (i + 1 < rest.size()) {
    value = rest[++i];
  } else {
    error = name + " needs a value";
    return false;
  }
  return true;
}

bool ParsePictureOptions(const std::vector<std::string>& args,
                         const std::vector<std::string>& commandValueOptions,
                         PictureOptions& options, std::vector<std::string>& rest,
                         std::string& error) {
  std::vector<std::string> positionals;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and any word that does not start with '-' count as positionals; "-5" is handled
    // as an option.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      positionals.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--builtin") {
      options.builtin = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    // Only the part before '=' is compared, so "--scan=rows" is handled here, while an unknown
    // "--foo=1" goes to `rest` whole.
    if (IsOurValueOption(name)) {
      std::string taken;
      std::string value;
      if (!TakeOptionValue(args, i, taken, value, error) ||
          !ApplyValueOption(name, value, options, error)) {
        return false;
      }
      continue;
    }
    rest.push_back(arg);
    // A command value option given without '=' takes its separate value along, so the value is not
    // read as a picture or a step; when it is the last argument, it goes alone and the command's
    // parser reports the missing value.
    if (equals == std::string::npos && Contains(commandValueOptions, name) && i + 1 < args.size())
      rest.push_back(args[++i]);
  }

  std::size_t firstStep = 0;
  // With --builtin every positional is a step, so a picture file given as well is reported as an
  // unknown step.
  if (!options.builtin) {
    if (positionals.empty()) {
      error = "give a PICTURE file or --builtin";
      return false;
    }
    options.picturePath = positionals[0];
    firstStep = 1;
  }
  for (std::size_t i = firstStep; i < positionals.size(); ++i) {
    PictureStep step;
    if (!ParseStep(positionals[i], step)) {
      error = "unknown step '" + positionals[i] + "' (steps: bw, invert, thin)";
      return false;
    }
    options.steps.push_back(step);
  }
  return true;
}

namespace {

// The drawing size's result for a picture of `own` size, and the limit it goes over.
std::string TooLargeAtSizeText(const PictureOptions& options, PictureSize own) {
  const PictureSize size = SizeToDraw(options.size, own.width, own.height);
  std::string text = "at " + DrawingSizeText(options.size) + " the picture would be " +
                     std::to_string(size.width) + " x " + std::to_string(size.height) +
                     " pixels, more than the limit of " + std::to_string(kMaxPicturePixels);
  // The square's side is shown only when the limit is a perfect square; a limit of 1000000, for
  // example, would add "(1000 x 1000)".
  const auto side = static_cast<std::int64_t>(std::sqrt(static_cast<double>(kMaxPicturePixels)));
  if (side * side == kMaxPicturePixels) {
    text += " (" + std::to_string(side) + " x " + std::to_string(side) + ")";
  }
  return text + "; choose a smaller --fit or --scale";
}

}  // namespace

int RunPictureOptions(const PictureOptions& options, PictureResult& result, std::string& error) {
  if (options.builtin) {
    // Only the too-large failure is reported; the built-in picture's bytes are decoded again just
    // to give its own size in the message.
    if (ShowFirstPicture(result.canvas, result.points, options.threshold, options.size) ==
        LoadFailure::kTooLargeAtSize) {
      const PictureBytes builtin = BuiltinPicture();
      error = TooLargeAtSizeText(options, PictureSizeOfBytes(builtin));
      return kExitUsage;
    }
  } else {
    // The UTF-8 path from the command line is read as UTF-8, so names outside the local code page
    // open on Windows.
    const std::filesystem::path path = std::filesystem::u8path(options.picturePath);
    const PictureBytes bytes = ReadFileBytes(path);
    LoadPictureBytes(result.canvas, result.points, bytes, options.threshold, options.strength,
                     options.scan, options.size);
    // A width of 0 with the picture's own size is an unreadable picture, which ends with a 0 x 0
    // canvas and kExitDone. With a drawing size, the bytes are checked to see whether they decode
    // (own.width > 0) and would go over the pixel limit.
    if (result.canvas.Width() == 0 && !options.size.IsOwnSize()) {
      // Unreadable pictures give 0 x 0 as the program shows them; one that decodes but is too
      // large at the drawing size is the command line's fault.
      const PictureSize own = PictureSizeOfBytes(bytes);
      if (own.width > 0 && IsOverPictureLimit(SizeToDraw(options.size, own.width, own.height))) {
        error = TooLargeAtSizeText(options, own);
        return kExitUsage;
      }
    }
  }
  // The steps run on whatever canvas the loading left, including an empty one.
  for (PictureStep step : options.steps) {
    switch (step) {
      case PictureStep::kBlackAndWhite:
        BlackAndWhiteButton(result.canvas, result.points, options.threshold, options.strength);
        break;
      case PictureStep::kInvert:
        InvertButton(result.canvas, result.points, options.strength);
        break;
      case PictureStep::kThin:
        ThinButton(result.canvas, result.points, PumpEvents());
        break;
    }
  }
  if (options.outPath.empty()) return kExitDone;
  const PictureBytes picture = result.canvas.TakePicture();
  std::ofstream file(std::filesystem::u8path(options.outPath), std::ios::binary);
  file.write(reinterpret_cast<const char*>(picture.data()),
             static_cast<std::streamsize>(picture.size()));
  // Closing flushes the bytes before the check, so a file that failed to open or to write both
  // leave the stream failed and give kExitFailed.
  file.close();
  if (!file) {
    error = "cannot write " + options.outPath;
    return kExitFailed;
  }
  return kExitDone;
}

void WritePoints(std::FILE* out, const Canvas& canvas, const PointList& points) {
  std::string text;
  // The size is only a reservation of about 12 characters per point line; the text grows past it
  // if it needs to.
  text.reserve(24 + points.size() * 12);
  char number[16];
  auto append = [&](long long value, char after) {
    const auto [end, result] = std::to_chars(number, number + sizeof number, value);
    text.append(number, end);
    text.push_back(after);
  };
  append(canvas.Width(), ' ');
  append(canvas.Height(), ' ');
  append(static_cast<long long>(points.size()), '\n');
  for (const PixelPoint& point : points) {
    append(point.x, ' ');
    append(point.y, '\n');
  }
  // The whole text goes out in one write and is flushed, so it comes before any later message on
  // standard error.
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
}

}  // namespace quenlo::cli
