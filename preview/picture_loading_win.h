// LoadPicture: the one road by which a picture file enters the program, whether it comes from
// the file dialog, a drop on either window or the command line.
//
// The text is taken as a wide-character path, unchanged: the canvas takes the file's bytes as
// its picture and the file's picture size as its own, the picture is converted to black and
// white with the main window's threshold (after resampling to the chosen drawing size), its
// points are extracted with the main window's dot-removal strength in the scan order of
// "上下" / "左右", the cleaned picture goes back on the canvas and the status is refreshed. A text that names no readable picture (a missing
// file, a file that is no picture, a damaged or too large one, the text of a drop of several
// files) changes nothing that the user has (canvas, points, status, preview): the host is
// asked to report which file and what is wrong with it, and nothing is refreshed.
#pragma once

#include <cstdint>
#include <string>

#include "imaging/canvas.h"
#include "imaging/drawing_size.h"
#include "imaging/picture.h"
#include "imaging/picture_operations.h"

namespace quenlo {

// What picture loading reads and changes in the main window. Settings are read at the moment
// they are needed.
class PictureLoadingHost {
 public:
  virtual Canvas& WorkingCanvas() = 0;
  virtual PointList& Points() = 0;
  // Where a loaded picture's original is kept for the black-and-white button.
  virtual ConversionSource& Conversion() = 0;
  virtual ScanOrder LoadingScanOrder() = 0;       // rows for "上下", columns for "左右"
  virtual std::int32_t Threshold() = 0;           // the black-and-white threshold box
  virtual std::int32_t DotRemovalStrength() = 0;  // the dot-removal strength box
  // The drawing size chosen in the preview's menu (the picture's own size by default).
  virtual DrawingSize ChosenDrawingSize() = 0;
  virtual void SetChosenDrawingSize(const DrawingSize& size) = 0;
  // Start-up's first picture, at the chosen drawing size (no status refresh); a size at which
  // it is too large changes nothing and gives the reason.
  virtual LoadFailure ShowFirstPicture() = 0;
  virtual void RefreshStatus() = 0;
  // A picture was not loaded; `message` (UTF-8) names the file and the problem.
  virtual void ReportLoadFailure(const std::string& message) = 0;

 protected:
  ~PictureLoadingHost() = default;
};

// True when the picture was loaded.
bool LoadPicture(const std::wstring& text, PictureLoadingHost& host);
// The same for the picture shown last, loaded again at a drawing size the host has just taken
// (`text` empty: the first picture); a failure's message says that the size stays too.
bool LoadPictureAtNewSize(const std::wstring& text, PictureLoadingHost& host);

// The picture text of a command line (as GetCommandLineW gives it): empty when no argument
// follows the program's name; one argument as it is; several arguments (several files dropped
// on the program's icon) joined as a drop of several files is. Arguments that begin with "--"
// are the program's switches and are passed over.
std::wstring PictureTextFromCommandLine(const wchar_t* commandLine);

}  // namespace quenlo
