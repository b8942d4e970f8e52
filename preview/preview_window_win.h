// PreviewWindow: the second top-level window that shows the processed picture beside the main
// window.
//
// Owned by the main window; no title bar, a sizing frame, always on top, button-face
// background; created hidden, kCreationWidth x kCreationHeight, centred on the screen. The user
// moves it by dragging anywhere inside it, resizes it by its frame, by the wheel
// (kZoomPixelsPerStep pixels per notch) or by its right-button menu, picks one of three view modes
// there (exactly one ticked), maximises and restores it by double click, and hides it with Esc or
// "关闭". A close request from the window system is refused; the window goes away with its owner.
//
// The main window keeps it in step through Mirror (outer size = the canvas's size, picture =
// a copy of the canvas's picture; visibility, place and view mode unchanged) and SetVisible.
// What the preview cannot do itself goes to its observer: hiding or showing itself (so the
// main window's "显示预览" box follows) and files dropped on it (one text, as for the main
// window's own drops). The observer must outlive the window. Nothing here throws out of the
// window procedure.
#pragma once

#include <windows.h>

#include <string>

#include "base/win/handles.h"
#include "imaging/canvas.h"
#include "imaging/picture.h"
#include "preview/preview_geometry.h"

namespace quenlo {

class PreviewWindowObserver {
 public:
  // The preview hid or showed itself (Esc, "关闭"); `visible` is its visibility now.
  virtual void OnPreviewToggled(bool visible) = 0;
  // Files were dropped on the preview: one path, or every path followed by "\r\n".
  virtual void OnPreviewFilesDropped(const std::wstring& text) = 0;
  // "绘画尺寸…" was chosen in the menu.
  virtual void OnPreviewDrawingSizeRequested() = 0;
  // Whether the right-button menu may open now: not while a drawing run or a thinning lets
  // events in from inside it (the menu's own loop would hold them up until it closes).
  virtual bool PreviewMenuAllowed() { return true; }

 protected:
  ~PreviewWindowObserver() = default;
};

class PreviewWindow {
 public:
  // Command identifiers of the popup menu's items.
  enum MenuItem : UINT {
    kMenuTopLeft = 101,  // "图片居左上"
    kMenuCentred,        // "图片居中"
    kMenuStretched,      // "缩放图片"
    kMenuRestoreSize,    // "恢复原大小"
    kMenuZoomIn,         // "放大(或上滚鼠标)"
    kMenuZoomOut,        // "缩小(或下滚鼠标)"
    kMenuClose,          // "关闭"
    kMenuDrawingSize,    // "绘画尺寸…", the last item
    // Check items between a separator below "关闭" and "绘画尺寸…": a click flips the tick.
    // The drawing run reads them at its start (DrawSettings::fastStrokes, tolerance).
    kMenuFastStrokes,        // "快速笔画"
    kMenuToleranceOnePixel,  // "容差1像素"
  };
  static constexpr int kCreationWidth = 380;
  static constexpr int kCreationHeight = 250;
  // The popup menu's top-left corner lies this far right of and below the pointer.
  static constexpr int kMenuOffset = 3;

  PreviewWindow();
  ~PreviewWindow();
  PreviewWindow(const PreviewWindow&) = delete;
  PreviewWindow& operator=(const PreviewWindow&) = delete;

  // Creates the hidden window owned by `owner` (may be null in tests) and registers it as a
  // drop target. False when the window cannot be created.
  bool Create(HWND owner, PreviewWindowObserver* observer);
  HWND Handle() const { return window_; }

  // Outer size = the canvas's size, picture = a copy of the canvas's picture. Until the user
  // has dragged the preview, it is placed beside its owner as PlaceBesideOwner places it;
  // after that (or without an owner) a canvas larger than the work area of the preview's
  // monitor gives a preview shrunk to fit it, aspect kept, and moved inside it where it would
  // reach out, the place otherwise kept. Visibility and view mode stay as they are.
  void Mirror(const Canvas& canvas);
  // Beside the owner (the main window), out of its way, as PreviewPlaceBeside
  // (preview_geometry.h) places a preview of the canvas's size (before any Mirror: of the
  // window's own size) on the owner's monitor. False, nothing changed, without an owner.
  bool PlaceBesideOwner();
  void SetVisible(bool visible);
  bool IsVisible() const;

  // Changes the outer width, then the outer height, by steps x kZoomPixelsPerStep pixels.
  void ZoomPreview(std::int32_t steps);
  // Flips the visibility and tells the observer the new one.
  void TogglePreview();
  // Outer size back to the canvas's size from the last Mirror, within the work area as there
  // ("恢复原大小").
  void RestoreSize();
  void SetViewMode(PreviewViewMode mode);
  PreviewViewMode ViewMode() const { return viewMode_; }
  HMENU Menu() const { return menu_.Get(); }
  // The tick of a check item (kMenuFastStrokes, kMenuToleranceOnePixel); false without a menu.
  bool Ticked(MenuItem item) const;
  void SetTicked(MenuItem item, bool ticked);
  const PictureBytes& Picture() const { return picture_; }

  // The window's messages, from WindowProcedure.
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void OnPaint();
  void OnCommand(UINT command);
  void OnLeftButtonDown();
  void OnMouseMove();
  void ShowMenuAt(POINT pointer);
  void ToggleMaximised();
  // The canvas's size, within the work area of the window's monitor.
  void TakeCanvasSize();
  void SetOuterWidth(int width);
  void SetOuterHeight(int height);

  HWND window_ = nullptr;
  PreviewWindowObserver* observer_ = nullptr;
  MenuHandle menu_;
  PictureBytes picture_;
  OuterSize canvasSize_;
  PreviewViewMode viewMode_ = PreviewViewMode::kCentred;
  bool dragging_ = false;
  bool movedByUser_ = false;  // dragged since it was created: the user chose its place
  POINT dragStartCursor_{};
  POINT dragStartWindow_{};
};

}  // namespace quenlo
