// The preview window's right-button menu and the drawing-size dialog as data, for every
// platform's view: the items in their order with their texts, and the dialog's controls at
// their places (pixels at 96 DPI in its client area) with their texts. Texts are UTF-8. Nothing
// here fails.
//
// The Windows views keep their own wide-character copies (preview_window_win.cpp's menu,
// drawing_size_dialog_win.cpp's controls) until they move onto these tables; a change here
// belongs there too.
#pragma once

namespace quenlo {

enum class PreviewMenuItem {
  kSeparator,
  kTopLeft,  // a view mode; exactly one of the three is ticked
  kCentred,
  kStretched,
  kRestoreSize,
  kZoomIn,
  kZoomOut,
  kClose,
  kFastStrokes,        // a check item; the drawing run reads it at its start
  kToleranceOnePixel,  // a check item, as kFastStrokes
  kDrawingSize,        // opens the drawing-size dialog
};

struct PreviewMenuEntry {
  PreviewMenuItem item;
  const char* text;  // nullptr for a separator
};

inline constexpr PreviewMenuEntry kPreviewMenuEntries[] = {
    {PreviewMenuItem::kTopLeft, "图片居左上"},
    {PreviewMenuItem::kCentred, "图片居中"},
    {PreviewMenuItem::kStretched, "缩放图片"},
    {PreviewMenuItem::kSeparator, nullptr},
    {PreviewMenuItem::kRestoreSize, "恢复原大小"},
    {PreviewMenuItem::kZoomIn, "放大(或上滚鼠标)"},
    {PreviewMenuItem::kZoomOut, "缩小(或下滚鼠标)"},
    {PreviewMenuItem::kSeparator, nullptr},
    {PreviewMenuItem::kClose, "关闭"},
    // Below the view's own items: how the picture is drawn.
    {PreviewMenuItem::kSeparator, nullptr},
    {PreviewMenuItem::kFastStrokes, "快速笔画"},
    {PreviewMenuItem::kToleranceOnePixel, "容差1像素"},
    {PreviewMenuItem::kDrawingSize, "绘画尺寸…"},
};

// The menu's top-left corner lies this far right of and below the pointer.
inline constexpr int kPreviewMenuOffset = 3;
// The preview's size before it shows a canvas.
inline constexpr int kPreviewCreationWidth = 380;
inline constexpr int kPreviewCreationHeight = 250;

enum class DrawingSizeControl {
  kOwnSizeRadio,  // the three choices exclude each other
  kFitRadio,
  kScaleRadio,
  kFitWidthBox,
  kFitHeightBox,
  kScalePercentBox,
  kLabel,
  kOkButton,
  kCancelButton,
};

struct DrawingSizeFormControl {
  DrawingSizeControl control;
  const char* text;
  int left, top, width, height;
};

inline constexpr char kDrawingSizeCaption[] = "绘画尺寸";
inline constexpr int kDrawingSizeClientWidth = 260;
inline constexpr int kDrawingSizeClientHeight = 178;
// The number boxes take this many digits.
inline constexpr int kDrawingSizeBoxLength = 5;
// Shown in the boxes of a choice that is not the one in force.
inline constexpr int kDefaultFitWidth = 800;
inline constexpr int kDefaultFitHeight = 600;
inline constexpr int kDefaultScalePercent = 50;

// In Tab order.
inline constexpr DrawingSizeFormControl kDrawingSizeControls[] = {
    {DrawingSizeControl::kOwnSizeRadio, "原图大小", 14, 12, 230, 22},
    {DrawingSizeControl::kFitRadio, "适应宽×高（保持比例）", 14, 40, 230, 22},
    {DrawingSizeControl::kFitWidthBox, "", 34, 66, 56, 22},
    {DrawingSizeControl::kLabel, "×", 96, 69, 14, 18},
    {DrawingSizeControl::kFitHeightBox, "", 114, 66, 56, 22},
    {DrawingSizeControl::kLabel, "像素", 176, 69, 60, 18},
    {DrawingSizeControl::kScaleRadio, "按比例缩放", 14, 96, 230, 22},
    {DrawingSizeControl::kScalePercentBox, "", 34, 122, 56, 22},
    {DrawingSizeControl::kLabel, "%", 96, 125, 30, 18},
    {DrawingSizeControl::kOkButton, "确定", 92, 150, 76, 24},
    {DrawingSizeControl::kCancelButton, "取消", 174, 150, 76, 24},
};

}  // namespace quenlo
