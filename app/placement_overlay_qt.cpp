#include "app/placement_overlay_qt.h"

#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace quenlo {
namespace {

// The points as they would be drawn, dimmed: the capture shows through.
constexpr QRgb kPointColour = qRgba(220, 0, 40, 170);
constexpr QRgb kOutlineColour = qRgba(220, 0, 40, 255);
// How long the overlay tries to take the keyboard (for Esc) while the display maps it.
constexpr int kKeyboardGrabTriesMs = 1000;
constexpr int kKeyboardGrabIntervalMs = 20;
constexpr int kUnmapPollIntervalMs = 5;
constexpr char kHintText[] = "单击：图片的左上角放在这里　　Esc：取消";

bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

}  // namespace

QImage CaptureScreen(QScreen* screen) {
  if (!screen) return QImage();
  return screen->grabWindow(0).toImage();
}

PlacementOverlay::PlacementOverlay()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint) {
  setWindowTitle(QString::fromUtf8(kPlacementOverlayTitle));
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlacementOverlay::Begin(const PointList& points, const QImage& capture, QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  const qreal ratio = screen->devicePixelRatio();
  const QSize screenPixels = screen->geometry().size() * ratio;
  capture_ = capture;
  // Points beyond the screen's size would never show: the image stops there.
  std::int32_t right = 0, bottom = 0;
  for (const PixelPoint& point : points) {
    right = std::max(right, point.x + 1);
    bottom = std::max(bottom, point.y + 1);
  }
  points_ = QImage(std::min(right, screenPixels.width()), std::min(bottom, screenPixels.height()),
                   QImage::Format_ARGB32);
  points_.fill(Qt::transparent);
  for (const PixelPoint& point : points) {
    if (point.x >= 0 && point.y >= 0 && point.x < points_.width() && point.y < points_.height()) {
      points_.setPixel(point.x, point.y, kPointColour);
    }
  }
  points_.setDevicePixelRatio(ratio);

  finished_ = false;
  screen_ = screen;
  setGeometry(screen->geometry());
  pointer_ = mapFromGlobal(QCursor::pos(screen));
  if (OnX11()) {
    show();
  } else {
    if (QWindow* handle = windowHandle()) handle->setScreen(screen);
    showFullScreen();
  }
  raise();
  activateWindow();
  // Esc must reach the overlay whichever window has the focus; the grab holds only once the
  // display has mapped the window.
  auto* elapsed = new QElapsedTimer;
  elapsed->start();
  auto* tries = new QTimer(this);
  tries->setInterval(kKeyboardGrabIntervalMs);
  connect(tries, &QTimer::timeout, this, [this, tries, elapsed] {
    QWindow* handle = windowHandle();
    const bool done = finished_ || (handle && handle->setKeyboardGrabEnabled(true)) ||
                      elapsed->elapsed() > kKeyboardGrabTriesMs;
    if (!done) return;
    tries->deleteLater();
    delete elapsed;
  });
  tries->start();
  update();
}

void PlacementOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (capture_.isNull()) {
    painter.fillRect(rect(), QColor(40, 40, 40));
  } else {
    painter.drawImage(rect(), capture_);
  }
  painter.drawImage(pointer_, points_);
  const QSizeF outline = QSizeF(points_.size()) / points_.devicePixelRatio();
  painter.setPen(QPen(QColor::fromRgba(kOutlineColour), 1, Qt::DashLine));
  painter.drawRect(QRectF(pointer_, outline));
  // The hint at the top, on a band of its own so that it reads on any screen.
  const QString hint = QString::fromUtf8(kHintText);
  const QRect band(0, 0, width(), fontMetrics().height() + 12);
  painter.fillRect(band, QColor(0, 0, 0, 150));
  painter.setPen(Qt::white);
  painter.drawText(band, Qt::AlignCenter, hint);
}

void PlacementOverlay::mouseMoveEvent(QMouseEvent* event) {
  pointer_ = event->position().toPoint();
  update();
}

void PlacementOverlay::mousePressEvent(QMouseEvent* event) {
  // Any button but the left one cancels at once; the left one places on its release, so that
  // the release does not reach the window beneath once the overlay has gone.
  if (event->button() != Qt::LeftButton) Finish(false, QPoint());
}

void PlacementOverlay::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPointF native = event->globalPosition() * devicePixelRatioF();
  Finish(true, native.toPoint());
}

void PlacementOverlay::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) Finish(false, QPoint());
}

void PlacementOverlay::Finish(bool placed, QPoint at) {
  if (finished_) return;
  finished_ = true;
  // The outline's frame is one pixel wider than the points.
  const qreal ratio = points_.devicePixelRatio();
  shownArea_ = QRect((QPointF(pointer_) * ratio).toPoint(), points_.size())
                   .adjusted(-1, -1, 2, 2)
                   .intersected(capture_.rect());
  if (QWindow* handle = windowHandle()) handle->setKeyboardGrabEnabled(false);
  hide();
  placed ? emit Placed(ScreenPoint{at.x(), at.y()}) : emit Cancelled();
}

bool PlacementOverlay::UnmappedByDisplay() {
  if (isVisible()) return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) {
    // Elsewhere the toolkit's own word: the window is no longer shown.
    return !windowHandle() || !windowHandle()->isExposed();
  }
  // The server answers in the order of the connection's requests: an answer that says
  // unmapped comes after the unmap, which has then taken the window off the screen.
  xcb_connection_t* connection = x11->connection();
  const xcb_get_window_attributes_cookie_t cookie =
      xcb_get_window_attributes(connection, static_cast<xcb_window_t>(winId()));
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
      xcb_get_window_attributes_reply(connection, cookie, nullptr), &std::free);
  return reply && reply->map_state == XCB_MAP_STATE_UNMAPPED;
}

bool PlacementOverlay::ScreenShowsCaptureAgain() {
  if (!screen_ || capture_.isNull() || shownArea_.isEmpty()) return true;
  const qreal ratio = capture_.devicePixelRatio();
  const QRect logical(QPointF(shownArea_.topLeft() / ratio).toPoint(),
                      QSizeF(shownArea_.size() / ratio).toSize());
  const QImage now =
      screen_->grabWindow(0, logical.x(), logical.y(), logical.width(), logical.height())
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
  const QImage before = capture_.copy(shownArea_).convertToFormat(QImage::Format_RGB32);
  return now.size() == before.size() && now == before;
}

bool PlacementOverlay::HideAndWaitUntilGone(int limitMs) {
  if (isVisible()) Finish(false, QPoint());
  QElapsedTimer elapsed;
  elapsed.start();
  while (!UnmappedByDisplay()) {
    if (elapsed.elapsed() > limitMs) return false;
    QCoreApplication::processEvents();
    QThread::msleep(kUnmapPollIntervalMs);
  }
  if (!OnX11()) return true;
  elapsed.restart();
  while (!ScreenShowsCaptureAgain() && elapsed.elapsed() < kRepaintLimitMs) {
    QCoreApplication::processEvents();
    QThread::msleep(kUnmapPollIntervalMs);
  }
  return true;
}

}  // namespace quenlo
