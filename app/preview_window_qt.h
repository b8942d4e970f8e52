// The Linux preview window (Qt 6 Widgets): the working picture beside the main window, as the
// Windows preview shows it.
//
// A tool window without a title bar, always on top, on the button face. The user moves it by
// dragging anywhere inside it, resizes it by its edges, by the wheel (kZoomPixelsPerStep pixels
// per notch) or by its right-button menu (preview_form.h's items: three view modes of which
// exactly one is ticked, the size back, zoom, "关闭", the drawing's check items and
// "绘画尺寸…"), maximises and restores it by a double click and hides it with Esc or "关闭". A
// close request from the window system is refused; the window goes with the main window.
//
// Mirror shows a new picture: until the user has dragged the preview it is placed beside the
// main window (PreviewPlaceBeside on the work area of the main window's screen); after that it
// takes the picture's size within its screen's work area (SizeWithin, StartWithin). What the
// preview cannot decide itself goes out as signals: its visibility, files dropped on it, the
// check items' ticks and "绘画尺寸…". The menu opens only when `menuAllowed` says so.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "preview/preview_form.h"
#include "preview/preview_geometry.h"

class QMenu;
class QAction;
class QMimeData;

namespace quenlo {

// The local files of a drop (text/uri-list), UTF-8: QUrl undoes the percent-encoding of spaces
// and of names in any script.
std::vector<std::string> LocalPathsOf(const QMimeData& data);

class PreviewWindowQt : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewWindowQt(QWidget* mainWindow);

  // The picture to show, at its own size the canvas's.
  void Mirror(const QImage& picture);
  void SetViewMode(PreviewViewMode mode);
  PreviewViewMode ViewMode() const { return viewMode_; }
  void SetTicked(PreviewMenuItem item, bool ticked);
  void SetMenuAllowed(std::function<bool()> menuAllowed) { menuAllowed_ = std::move(menuAllowed); }
  // Out of the way of the main window (PreviewPlaceBeside), at the picture's size.
  void PlaceBesideMainWindow();
  // Outer size changed by steps x kZoomPixelsPerStep pixels, width and height.
  void ZoomPreview(int steps);
  // "恢复原大小": the picture's size within the work area.
  void RestoreSize();

 signals:
  void VisibilityChanged(bool visible);
  void FilesDropped(const std::vector<std::string>& paths);
  void TickChanged(PreviewMenuItem item, bool ticked);
  void DrawingSizeRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateMenu();
  void OnMenuItem(PreviewMenuItem item);
  QRect WorkArea() const;
  // Which edges a press at `point` (window coordinates) grabs: none inside the border.
  Qt::Edges EdgesAt(const QPoint& point) const;

  QWidget* mainWindow_;
  QMenu* menu_ = nullptr;
  std::vector<std::pair<PreviewMenuItem, QAction*>> actions_;
  std::function<bool()> menuAllowed_;
  QImage picture_;
  PreviewViewMode viewMode_ = PreviewViewMode::kCentred;
  bool movedByUser_ = false;
  // A drag in progress: the edges it resizes (none: it moves), where it began.
  bool dragging_ = false;
  Qt::Edges dragEdges_;
  QPoint dragStartPointer_;
  QRect dragStartGeometry_;
};

}  // namespace quenlo
