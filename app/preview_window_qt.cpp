/*
 * A frameless, always-on-top tool window that mirrors a picture. The mouse moves it and resizes it
 * at its edges, a right-click menu built from kPreviewMenuEntries controls it, the wheel zooms it,
 * and files can be dropped on it. Each menu action is kept in actions_ beside its item, so that
 * ticks can be set and read by item; the view-mode items share an exclusive group. Mirror stores
 * the picture and then either places the window beside the main window or, once the user has
 * dragged it, refits its size where it stands. Menu choices that belong to the main window,
 * dropped files and visibility changes leave as signals.
 */
#include "app/preview_window_qt.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

namespace quenlo {
namespace {

// How close to its edge a press resizes the preview instead of moving it: the width of the
// Windows preview's sizing frame.
constexpr int kResizeBorder = 4;

WindowRect RectOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

bool IsViewMode(PreviewMenuItem item) {
  return item == PreviewMenuItem::kTopLeft || item == PreviewMenuItem::kCentred ||
         item == PreviewMenuItem::kStretched;
}

// An enum value outside the three modes also gets the centred item.
PreviewMenuItem ItemOfMode(PreviewViewMode mode) {
  switch (mode) {
    case PreviewViewMode::kTopLeft:
      return PreviewMenuItem::kTopLeft;
    case PreviewViewMode::kStretched:
      return PreviewMenuItem::kStretched;
    case PreviewViewMode::kCentred:
      break;
  }
  return PreviewMenuItem::kCentred;
}

}  // namespace

// URLs that are not local files are dropped; each path is converted with toStdString, which gives
// UTF-8.
std::vector<std::string> LocalPathsOf(const QMimeData& data) {
  std::vector<std::string> paths;
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  }
  return paths;
}

PreviewWindowQt::PreviewWindowQt(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      mainWindow_(mainWindow) {
  setAcceptDrops(true);
  setMouseTracking(true);  // the cursor shows where the edges resize
  setFocusPolicy(Qt::StrongFocus);
  resize(kPreviewCreationWidth, kPreviewCreationHeight);
  CreateMenu();
  // Ticks the centred action, so it needs the menu that CreateMenu has just built.
  SetViewMode(PreviewViewMode::kCentred);
}

void PreviewWindowQt::CreateMenu() {
  menu_ = new QMenu(this);
  auto* modes = new QActionGroup(this);
  // The exclusive group unticks the other view modes whenever one is ticked.
  modes->setExclusive(true);
  for (const PreviewMenuEntry& entry : kPreviewMenuEntries) {
    if (entry.item == PreviewMenuItem::kSeparator) {
      menu_->addSeparator();
      continue;
    }
    QAction* action = menu_->addAction(QString::fromUtf8(entry.text));
    const PreviewMenuItem item = entry.item;
    if (IsViewMode(item)) {
      action->setCheckable(true);
      modes->addAction(action);
    } else if (item == PreviewMenuItem::kFastStrokes ||
               item == PreviewMenuItem::kToleranceOnePixel) {
      // These are independent on/off ticks; OnMenuItem only reports them through TickChanged.
      action->setCheckable(true);
    }
    // `item` is captured by value, so each action reports its own item.
    connect(action, &QAction::triggered, this, [this, item] { OnMenuItem(item); });
    actions_.emplace_back(item, action);
  }
}

void PreviewWindowQt::OnMenuItem(PreviewMenuItem item) {
  switch (item) {
    case PreviewMenuItem::kTopLeft:
      SetViewMode(PreviewViewMode::kTopLeft);
      break;
    case PreviewMenuItem::kCentred:
      SetViewMode(PreviewViewMode::kCentred);
      break;
    case PreviewMenuItem::kStretched:
      SetViewMode(PreviewViewMode::kStretched);
      break;
    case PreviewMenuItem::kRestoreSize:
      RestoreSize();
      break;
    case PreviewMenuItem::kZoomIn:
      ZoomPreview(1);
      break;
    case PreviewMenuItem::kZoomOut:
      ZoomPreview(-1);
      break;
    case PreviewMenuItem::kClose:
      hide();
      break;
    case PreviewMenuItem::kFastStrokes:
    case PreviewMenuItem::kToleranceOnePixel:
      for (const auto& [actionItem, action] : actions_) {
        // Qt has already toggled a checkable action before `triggered` fires, so isChecked gives
        // the new state.
        if (actionItem == item) emit TickChanged(item, action->isChecked());
      }
      break;
    case PreviewMenuItem::kDrawingSize:
      emit DrawingSizeRequested();
      break;
    case PreviewMenuItem::kSeparator:
      break;
  }
}

void PreviewWindowQt::SetViewMode(PreviewViewMode mode) {
  viewMode_ = mode;
  // setChecked does not emit `triggered`, so this never loops back into OnMenuItem.
  SetTicked(ItemOfMode(mode), true);
  update();
}

void PreviewWindowQt::SetTicked(PreviewMenuItem item, bool ticked) {
  for (const auto& [actionItem, action] : actions_) {
    if (actionItem == item) action->setChecked(ticked);
  }
}

QRect PreviewWindowQt::WorkArea() const {
  // Until the user moves the preview, the main window's screen gives the work area; after that,
  // the preview's own screen does. No screen gives an empty rect.
  const QWidget* anchor = movedByUser_ || !mainWindow_ ? this : mainWindow_;
  const QScreen* screen = anchor->screen();
  return screen ? screen->availableGeometry() : QRect();
}

void PreviewWindowQt::Mirror(const QImage& picture) {
  picture_ = picture;
  // Until the user moves it, the preview keeps beside the main window, out of its way.
  if (movedByUser_ || !mainWindow_) {
    RestoreSize();
  } else {
    PlaceBesideMainWindow();
  }
  update();
}

void PreviewWindowQt::PlaceBesideMainWindow() {
  if (!mainWindow_) return;
  // Without a picture, the current size is the wanted size.
  const OuterSize wanted = picture_.isNull() ? OuterSize{width(), height()}
                                             : OuterSize{picture_.width(), picture_.height()};
  const WindowRect place =
      PreviewPlaceBeside(RectOf(mainWindow_->frameGeometry()), wanted, RectOf(WorkArea()));
  // The window never gets a zero or negative size, whatever the placement returns.
  setGeometry(place.left, place.top, std::max(place.width, 1), std::max(place.height, 1));
}

void PreviewWindowQt::RestoreSize() {
  // With no picture there is nothing to size to, and the window stays as it is.
  if (picture_.isNull()) return;
  const QRect work = WorkArea();
  // A big picture's preview would open mostly off the screen.
  const OuterSize size =
      SizeWithin({picture_.width(), picture_.height()}, {work.width(), work.height()});
  const int left = StartWithin(x(), size.width, work.x(), work.width());
  const int top = StartWithin(y(), size.height, work.y(), work.height());
  setGeometry(left, top, std::max(size.width, 1), std::max(size.height, 1));
}

void PreviewWindowQt::ZoomPreview(int steps) {
  // The window system decides what a tiny size becomes; Qt wants at least a pixel.
  resize(std::max(ZoomedSide(width(), steps), 1), std::max(ZoomedSide(height(), steps), 1));
}

void PreviewWindowQt::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  if (picture_.isNull()) return;
  const PictureRect place =
      PictureRectangle(viewMode_, width(), height(), picture_.width(), picture_.height());
  // Smooth scaling matters in the centred and stretched modes, where the picture is drawn at
  // another size.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(place.left, place.top, place.width, place.height), picture_);
}

Qt::Edges PreviewWindowQt::EdgesAt(const QPoint& point) const {
  Qt::Edges edges;
  // A point within 4 pixels of a side gets that edge, and in a corner two edges: (2, 2) gives left
  // and top. In a window narrower than 8 pixels, a point can get both left and right.
  if (point.x() < kResizeBorder) edges |= Qt::LeftEdge;
  if (point.x() >= width() - kResizeBorder) edges |= Qt::RightEdge;
  if (point.y() < kResizeBorder) edges |= Qt::TopEdge;
  if (point.y() >= height() - kResizeBorder) edges |= Qt::BottomEdge;
  return edges;
}

void PreviewWindowQt::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // Opened on the release, as on Windows.
    event->accept();
    return;
  }
  // A maximised window stays where it is, as with a title bar.
  if (event->button() != Qt::LeftButton || isMaximized()) return;
  dragging_ = true;
  // The edges are fixed at the press, so a drag keeps resizing the same sides even after the
  // pointer leaves the border.
  dragEdges_ = EdgesAt(event->position().toPoint());
  // Global positions are used because the window itself moves during the drag, which would shift
  // local ones under the pointer.
  dragStartPointer_ = event->globalPosition().toPoint();
  dragStartGeometry_ = geometry();
}

void PreviewWindowQt::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) {
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    // The top-left and bottom-right corners take the falling diagonal cursor; the other two
    // corners take the rising one.
    const bool falling =
        edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
    setCursor(horizontal && vertical ? (falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor)
              : horizontal           ? Qt::SizeHorCursor
              : vertical             ? Qt::SizeVerCursor
                                     : Qt::ArrowCursor);
    return;
  }
  const QPoint moved = event->globalPosition().toPoint() - dragStartPointer_;
  // A press away from every edge moves the whole window, and from then on Mirror no longer places
  // it beside the main window.
  if (!dragEdges_) {
    movedByUser_ = true;
    move(dragStartGeometry_.topLeft() + moved);
    return;
  }
  QRect frame = dragStartGeometry_;
  // Each moved side stops at the opposite one, so the frame can shrink to one pixel but not turn
  // inside out. Dragging the left edge of a 300-wide frame 500 pixels right stops it at
  // frame.right().
  if (dragEdges_ & Qt::LeftEdge) frame.setLeft(std::min(frame.left() + moved.x(), frame.right()));
  if (dragEdges_ & Qt::RightEdge) frame.setRight(std::max(frame.right() + moved.x(), frame.left()));
  if (dragEdges_ & Qt::TopEdge) frame.setTop(std::min(frame.top() + moved.y(), frame.bottom()));
  if (dragEdges_ & Qt::BottomEdge)
    frame.setBottom(std::max(frame.bottom() + moved.y(), frame.top()));
  setGeometry(frame);
}

void PreviewWindowQt::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = false;
    return;
  }
  if (event->button() != Qt::RightButton) return;
  // With no predicate set, the menu always opens; a predicate that returns false keeps it shut.
  if (menuAllowed_ && !menuAllowed_()) return;
  // Qt keeps the menu inside the work area of the pointer's screen.
  menu_->popup(event->globalPosition().toPoint() + QPoint(kPreviewMenuOffset, kPreviewMenuOffset));
}

void PreviewWindowQt::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Ends any drag, so the window is not moved while it is being maximised or restored.
  dragging_ = false;
  isMaximized() ? showNormal() : showMaximized();
}

void PreviewWindowQt::wheelEvent(QWheelEvent* event) {
  const std::int32_t notches = WheelNotches(event->angleDelta().y());
  if (notches != 0) ZoomPreview(notches);
  // Accepted even when it zooms nothing, so the wheel never reaches the parent.
  event->accept();
}

void PreviewWindowQt::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  // Other keys get QWidget's default handling.
  QWidget::keyPressEvent(event);
}

void PreviewWindowQt::closeEvent(QCloseEvent* event) {
  // The user cannot close the preview; it goes with the main window.
  event->ignore();
}

void PreviewWindowQt::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  emit VisibilityChanged(true);
}

void PreviewWindowQt::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Esc can hide the window in the middle of a drag; without this, the next hover after showing
  // would still move it.
  dragging_ = false;
  emit VisibilityChanged(false);
}

void PreviewWindowQt::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag carrying URLs is accepted here; whether they are local files is checked on the drop.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void PreviewWindowQt::dropEvent(QDropEvent* event) {
  const std::vector<std::string> paths = LocalPathsOf(*event->mimeData());
  event->acceptProposedAction();
  // Emitted even when no dropped URL was a local file, with an empty list.
  emit FilesDropped(paths);
}

}  // namespace quenlo
