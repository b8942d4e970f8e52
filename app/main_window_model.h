// MainWindowModel: what the main window does with its buttons and settings, without a window.
// A view (app/main_window_qt.*) shows the model and forwards input to it; the model is tested
// without a display.
//
// The model holds the controls' values as the settings file keeps them (Settings: the number
// boxes' texts, the order, the ticks), the hidden canvas with the working picture, the
// PointList, the original that the black-and-white button converts again with new values,
// and the hotkey's name. Each picture operation ends with the status text for the log box
// (StatusLogText). While a thinning works (its pump lets the view's events in) or a drawing
// run is in progress, picture operations are refused: they return false and change nothing;
// one that runs out of memory changes nothing either and returns the message that says so.
// A picture that cannot be loaded changes nothing the user has; LoadPictures returns the
// message that says which file and what is wrong. Nothing throws but what a thinning's pump
// throws (the thinning is then left half done, and the model is no longer busy).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "drawing/drawing_run.h"
#include "imaging/canvas.h"
#include "imaging/picture.h"
#include "imaging/picture_operations.h"

namespace quenlo {

// The number boxes and the settings whose text they show, for a view that puts the settings
// into its controls and reads them back.
struct TextSetting {
  int controlId;
  std::string Settings::*value;
};
extern const TextSetting kTextSettings[5];

class MainWindowModel {
 public:
  MainWindowModel();

  // The controls' values; a view writes them as the user edits, and reads them to show.
  Settings& Controls() { return controls_; }
  const Settings& Controls() const { return controls_; }
  // The settings a drawing run reads at its start.
  DrawSettings ReadDrawSettings() const;
  // The number boxes' values as whole numbers, as the picture operations read them.
  std::int32_t Threshold() const;
  std::int32_t Strength() const;
  // True for the controls whose value the drawing time depends on: a change asks for a new
  // estimate. Not the threshold or the strength, which change the picture only by a button.
  static bool IsDrawingSetting(int controlId);

  // The registered hotkey's name ("F5"); empty until it is registered.
  void SetHotkeyName(std::string name) { hotkeyName_ = std::move(name); }
  const std::string& HotkeyName() const { return hotkeyName_; }
  // The window's caption: with the hotkey once it is registered ("... - 快捷键【F5】").
  std::string Caption() const;
  // What the log box shows after start-up and after every picture operation.
  std::string StatusLogText() const;
  // After a picture operation: when the list is longer than a run can plan (kept, but it
  // cannot be drawn at this size), the message that says so, once per such list (by its size),
  // as a picture over the pixel limit is told once. Empty otherwise.
  std::string PointLimitNotice();

  const Canvas& WorkingCanvas() const { return canvas_; }
  const PointList& Points() const { return points_; }

  // Start-up's first picture (the built-in one) with the threshold box's value, at the chosen
  // drawing size; a size at which it is too large changes nothing and gives the reason.
  LoadFailure ShowFirstPicture();

  // Files dropped, chosen or named: one is loaded; several, none that can be read, or a
  // refusal while busy leave everything as it was. The message for the user when a picture
  // was not loaded (empty when it was, or when the model was busy and said nothing).
  struct LoadResult {
    bool loaded = false;
    std::string failureMessage;
  };
  LoadResult LoadPictures(const std::vector<std::string>& paths);
  // "绘画尺寸…": the picture loaded last (the first picture before any) again at `size`, which
  // is then the size in force (`loaded`; also when it already was). Refused while busy (not
  // loaded, no message). A picture that cannot be had at `size` keeps everything, the size in
  // force too, and the message says why.
  LoadResult ChangeDrawingSize(const DrawingSize& size);

  // What a picture button did: true when the picture changed. False when refused (busy,
  // failureMessage empty) or when its step ran out of memory (the picture unchanged, and
  // failureMessage says so).
  struct OperationResult {
    bool done = false;
    std::string failureMessage;
    explicit operator bool() const { return done; }
  };
  OperationResult BlackWhite();
  OperationResult Invert();
  // `pump` is called between rows and columns with the progress caption's prefix
  // ("细化中 第1轮 37% - "), for the view to show it and let its events in (as often as it
  // likes; the model does not throttle it).
  OperationResult Thin(const std::function<void(const std::string& captionPrefix)>& pump);

  bool Thinning() const { return thinning_; }
  void SetRunInProgress(bool running) { runInProgress_ = running; }
  bool RunInProgress() const { return runInProgress_; }
  bool PictureOperationAllowed() const { return !thinning_ && !runInProgress_; }
  // What the log box says when the hotkey is pressed during a thinning, which is rebuilding the
  // point list: no run starts. Empty when a press may start a run.
  std::string HotkeyRefusalText() const;

  // For a platform whose loading road rewrites the picture itself (the Windows drop, dialog and
  // command line go through preview/picture_loading_win.h): the state that road rewrites.
  Canvas& LoadingCanvas() { return canvas_; }
  PointList& LoadingPoints() { return points_; }
  ConversionSource& LoadingConversion() { return conversion_; }

 private:
  Settings controls_;
  std::string hotkeyName_;
  Canvas canvas_;
  PointList points_;
  ConversionSource conversion_;
  std::string lastPicture_;  // UTF-8; empty: the first picture
  bool thinning_ = false;
  bool runInProgress_ = false;
  std::size_t pointLimitToldFor_ = 0;  // the last list size said to be too long to draw
};

}  // namespace quenlo
