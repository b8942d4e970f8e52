/*
 * Keeps the main window's state without a window: the controls' settings, the working canvas, its
 * point list, the conversion source and the hotkey's name. Each picture operation first asks
 * PictureOperationAllowed. It then hands these members to an imaging function and turns a failure
 * into a message in a LoadResult or an OperationResult. The view sets runInProgress_ around a
 * drawing run, and Thin sets thinning_ for its own length, so a call that arrives through the
 * thinning's pump is refused.
 */
#include "app/main_window_model.h"

#include <filesystem>

#include "app/main_window_form.h"
#include "app/status_text.h"
#include "base/whole_number.h"
#include "imaging/thinning_progress.h"
#include "preview/load_failure_text.h"

namespace quenlo {

const TextSetting kTextSettings[5] = {
    {kFormConnectOffsetBox, &Settings::connectOffset},
    {kFormNearestOffsetBox, &Settings::nearestOffset},
    {kFormDelayBox, &Settings::delay},
    {kFormThresholdBox, &Settings::threshold},
    {kFormStrengthBox, &Settings::strength},
};

// The canvas starts at the form's canvas size, the same size ShowFirstPicture goes back to when
// the picture is drawn at its own size.
MainWindowModel::MainWindowModel() : canvas_(kFormCanvasWidth, kFormCanvasHeight) {}

std::int32_t MainWindowModel::Threshold() const {
  return ReadWholeNumberLeniently(controls_.threshold);
}

std::int32_t MainWindowModel::Strength() const {
  return ReadWholeNumberLeniently(controls_.strength);
}

DrawSettings MainWindowModel::ReadDrawSettings() const {
  DrawSettings settings;
  settings.connectText = controls_.connectOffset;
  settings.orderIndex = controls_.orderIndex;
  settings.nearestText = controls_.nearestOffset;
  settings.straightLines = controls_.straightLines;
  // The preview menu's check items.
  settings.fastStrokes = controls_.fastStrokes;
  // The tick becomes a tolerance of one pixel; unticked it is zero.
  settings.tolerance = controls_.toleranceOnePixel ? 1 : 0;
  return settings;
}

bool MainWindowModel::IsDrawingSetting(int controlId) {
  switch (controlId) {
    case kFormConnectOffsetBox:
    case kFormNearestOffsetBox:
    case kFormDelayBox:
    case kFormOrderList:
    case kFormStraightLinesBox:
      return true;
    default:
      return false;
  }
}

std::string MainWindowModel::Caption() const {
  return hotkeyName_.empty() ? std::string(kMainWindowCaption)
                             : CaptionWithHotkey(kMainWindowCaption, hotkeyName_);
}

std::string MainWindowModel::HotkeyRefusalText() const {
  return thinning_ ? BusyRefusalText(hotkeyName_) : std::string();
}

std::string MainWindowModel::StatusLogText() const {
  return StatusText(points_.size(), hotkeyName_);
}

std::string MainWindowModel::PointLimitNotice() {
  const std::size_t count = points_.size();
  // A notice comes only for a list longer than kMaxPlannedPoints whose size differs from the size
  // last told. The remembered size is never reset, so a list that drops under the limit and later
  // grows back to that same size stays silent.
  if (count <= kMaxPlannedPoints || count == pointLimitToldFor_) return {};
  pointLimitToldFor_ = count;
  const std::string text = TooManyPointsText(count);
  // The leading "\r\n" characters of the shared text are cut, so the notice starts with its first
  // word.
  return text.substr(text.find_first_not_of("\r\n"));
}

LoadFailure MainWindowModel::ShowFirstPicture() {
  // At its own size the first picture lies on the form's canvas; at another size the canvas
  // takes the picture's new size.
  if (controls_.drawingSize.IsOwnSize()) {
    canvas_.SetWidth(kFormCanvasWidth);
    canvas_.SetHeight(kFormCanvasHeight);
  }
  // The free function is named with its namespace; unqualified, the name would find this member
  // again.
  return quenlo::ShowFirstPicture(canvas_, points_, Threshold(), controls_.drawingSize,
                                  &conversion_);
}

MainWindowModel::LoadResult MainWindowModel::LoadPictures(const std::vector<std::string>& paths) {
  LoadResult result;
  // Busy or given no path: nothing is loaded and the message stays empty, so the view says
  // nothing.
  if (!PictureOperationAllowed() || paths.empty()) return result;
  if (paths.size() > 1) {
    result.failureMessage = SeveralFilesText(paths);
    return result;
  }
  // From UTF-8, so that names in any script reach the file system unchanged.
  const std::filesystem::path path = std::filesystem::u8path(paths.front());
  const LoadFailure failure =
      TryLoadPictureFile(canvas_, points_, path, Threshold(), Strength(), controls_.scan,
                         controls_.drawingSize, &conversion_);
  if (failure != LoadFailure::kNone) {
    result.failureMessage = LoadFailureText(failure, paths.front());
    return result;
  }
  // Set only after a load that worked, so ChangeDrawingSize reloads the last picture that actually
  // loaded.
  lastPicture_ = paths.front();
  result.loaded = true;
  return result;
}

MainWindowModel::LoadResult MainWindowModel::ChangeDrawingSize(const DrawingSize& size) {
  LoadResult result;
  // An unchanged size counts as done even while busy, because it is checked before
  // PictureOperationAllowed and reloads nothing.
  if (size == controls_.drawingSize) {
    result.loaded = true;
    return result;
  }
  if (!PictureOperationAllowed()) return result;
  LoadFailure failure = LoadFailure::kNone;
  // The first picture is built into locals and moved into the members only on success, so a
  // failure leaves the canvas, points and conversion as they were.
  if (lastPicture_.empty()) {
    // The first picture at its own size lies on the form's canvas, as at start-up.
    Canvas canvas(kFormCanvasWidth, kFormCanvasHeight);
    PointList points;
    ConversionSource conversion;
    failure = quenlo::ShowFirstPicture(canvas, points, Threshold(), size, &conversion);
    if (failure == LoadFailure::kNone) {
      canvas_ = std::move(canvas);
      points_ = std::move(points);
      conversion_ = std::move(conversion);
    }
  } else {
    failure = TryLoadPictureFile(canvas_, points_, std::filesystem::u8path(lastPicture_),
                                 Threshold(), Strength(), controls_.scan, size, &conversion_);
  }
  if (failure != LoadFailure::kNone) {
    result.failureMessage = DrawingSizeFailureText(failure, lastPicture_);
    return result;
  }
  // Recorded only after the picture was had at the new size; on failure the old size stays in
  // force.
  controls_.drawingSize = size;
  result.loaded = true;
  return result;
}

namespace {

// A false step is taken as running out of memory, and the message names the button whose caption
// is passed.
MainWindowModel::OperationResult Outcome(bool done, const char* button) {
  MainWindowModel::OperationResult result;
  result.done = done;
  if (!done) result.failureMessage = OutOfMemoryText(button);
  return result;
}

}  // namespace

MainWindowModel::OperationResult MainWindowModel::BlackWhite() {
  if (!PictureOperationAllowed()) return {};
  return Outcome(BlackAndWhiteButton(canvas_, points_, Threshold(), Strength(), &conversion_),
                 "黑白");
}

MainWindowModel::OperationResult MainWindowModel::Invert() {
  if (!PictureOperationAllowed()) return {};
  return Outcome(InvertButton(canvas_, points_, Strength()), "反色");
}

MainWindowModel::OperationResult MainWindowModel::Thin(
    const std::function<void(const std::string&)>& pump) {
  // The pump lets the view's events in; a click that arrives then would start a thinning
  // nested inside this one, on the picture this one is rewriting.
  if (!PictureOperationAllowed()) return {};
  // Busy holds thinning_ true for the whole thinning and clears it on every way out, so
  // PictureOperationAllowed stays false and HotkeyRefusalText gives its text while the pump lets
  // events in.
  struct Busy {
    bool& flag;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }  // also when the pump throws to leave the thinning
  } busy(thinning_);
  ThinningProgress progress(canvas_.Width(), canvas_.Height());
  // On each step the progress is counted first, then the caption prefix for the current cycle and
  // its percent goes to the pump, if one was given.
  const bool thinned = ThinButton(canvas_, points_, [&] {
    progress.CountPump();
    if (pump) pump(ThinningProgressCaptionPrefix(progress.Cycle(), progress.PercentOfCycle()));
  });
  return Outcome(thinned, "细化");
}

}  // namespace quenlo
