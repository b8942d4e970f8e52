// PictureInput: the preview window and the roads by which a picture enters the program,
// joined to the main window.
//
// The main window hands over the few events that belong here: its "画像を読み込む" click (the
// file dialog), its "显示预览" click (show or hide the preview), files dropped on it, the
// canvas after every RefreshStatus (the preview mirrors it) and, once start-up is over, the
// command line. Start-up calls LoadPreview, PlacePreview and RegisterMainDropTarget in that
// order. Every road ends in LoadPicture with the host, normally the main window, which must
// outlive this object; the "显示预览" box is kept in step when the preview hides itself.
#pragma once

#include <windows.h>
// after <windows.h>, whose types it uses
#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "imaging/canvas.h"
#include "preview/picture_dialog_win.h"
#include "preview/picture_loading_win.h"
#include "preview/preview_window_win.h"

namespace quenlo {

// Posted by start-up to the main window at the end of its created event; the main window
// answers it with LoadCommandLinePicture, so that the picture loads once start-up is over.
constexpr UINT kLoadCommandLinePictureMessage = WM_APP + 60;

class PictureInput : private PreviewWindowObserver {
 public:
  explicit PictureInput(PictureLoadingHost& host);

  // While `busy` answers true (another picture operation or a drawing run is letting messages
  // through), files dropped, chosen or named are not loaded and the preview's menu does not
  // open.
  void SetBusyCheck(std::function<bool()> busy) { busy_ = std::move(busy); }

  // Loads the hidden preview window, owned by `mainWindow`, with its own drop target.
  // `previewBox` is the "显示预览" check box that follows the preview's visibility.
  bool LoadPreview(HWND mainWindow, HWND previewBox);
  // Puts the preview beside the main window, out of its way (PreviewWindow::PlaceBesideOwner).
  void PlacePreview();
  // Files dropped on the main window, its controls included, arrive as WM_DROPFILES there.
  void RegisterMainDropTarget(HWND mainWindow);

  // The main window's WM_DROPFILES; releases the drop.
  void OnFilesDropped(HDROP drop);
  // "画像を読み込む": the file dialog, modal to `owner`; a confirmed file is loaded.
  void OnLoadClicked(HWND owner);
  // "显示预览" after the click has toggled the tick.
  void OnPreviewBoxClicked(bool ticked);
  // RefreshStatus's last steps: the preview takes the canvas's size and picture.
  void MirrorCanvas(const Canvas& canvas);
  // Loads the picture named on `commandLine` (GetCommandLineW's text), if any.
  void LoadCommandLinePicture(const wchar_t* commandLine);

  PreviewWindow& Preview() { return preview_; }

  // The file dialog's folder: set from the remembered settings at start-up, read to remember.
  void SetDialogFolder(std::wstring folder) { dialog_.SetStartFolder(std::move(folder)); }
  std::wstring DialogFolder() const { return dialog_.Folder(); }

  // A new drawing size: the host keeps it, and the picture shown last (the file loaded last,
  // else the first picture) is loaded again at that size, so the status counts its points.
  // True when the size is in force; false when the picture could not be loaded at it (the
  // host has reported why) or another operation is busy.
  bool ChangeDrawingSize(const DrawingSize& size);

 private:
  void OnPreviewToggled(bool visible) override;
  void OnPreviewFilesDropped(const std::wstring& text) override;
  // The drawing-size dialog, modal to the main window; a confirmed new size is applied.
  void OnPreviewDrawingSizeRequested() override;
  bool PreviewMenuAllowed() override { return !(busy_ && busy_()); }
  void Load(const std::wstring& text);

  PictureLoadingHost& host_;
  std::function<bool()> busy_;
  PreviewWindow preview_;
  PictureFileDialog dialog_;
  HWND previewBox_ = nullptr;
  std::optional<std::wstring> lastPicture_;  // the file loaded last; none: the first picture
};

}  // namespace quenlo
